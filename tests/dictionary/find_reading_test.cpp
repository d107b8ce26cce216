// Finding a reading's line: the stretch of its first character, bisected
// and then scanned.
#include <algorithm>
#include <cstdio>
#include <map>

#include "dictionary_fixture.h"

namespace {

// A line in Shift-JIS: reading (UTF-8, ASCII digits allowed), and one
// candidate of len bytes of x.
std::string line_of(const std::string& utf8_reading, size_t len) {
    return sjis(utf8_reading) + " /" + std::string(len, 'x') + "/\n";
}

// Padding lines "<prefix>NNNN /xxx/" that together take exactly bytes bytes
// (at least one line of 14 bytes or more); they sort in the order made.
std::string padding(const std::string& utf8_prefix, size_t bytes) {
    std::string out;
    int n = 0;
    const size_t fixed = sjis(utf8_prefix).size() + 4 + 4;   // digits, " /", "/\n"
    while (bytes - out.size() > fixed + 60) {
        char digits[16];
        snprintf(digits, sizeof digits, "%04d", n++);
        out += line_of(utf8_prefix + digits, 40);
    }
    char digits[16];
    snprintf(digits, sizeof digits, "%04d", n);
    out += line_of(utf8_prefix + digits, bytes - out.size() - fixed);
    EXPECT_EQ(out.size(), bytes);
    return out;
}

// The index of a dictionary that is one stretch of key か at 0, then a
// stretch of ん (one line) after it.
Dictionary one_stretch(const std::string& dic_ka) {
    Dictionary d;
    d.dic = dic_ka + line_of("ん", 3);
    d.idx = index_of({{key_of("か"), 0},
                      {key_of("ん"), static_cast<int32_t>(dic_ka.size())},
                      {dictionary_end_key, static_cast<int32_t>(d.dic.size())}});
    return d;
}

// Many readings of か with lines of uneven length, bytes long in all; with
// long_lines, one line in five has 200 to 1000 bytes.
std::string many_lines(size_t bytes, unsigned seed, bool long_lines = false) {
    const char* kana[] = {"あ", "い", "う", "か", "き", "く", "さ", "し", "た", "な"};
    std::map<std::string, std::string> by_reading;
    std::string total;
    size_t size = 0;
    unsigned x = seed;
    int i = 0;
    const size_t margin = long_lines ? 1100 : 80;
    while (size + margin < bytes) {
        x = x * 1103515245u + 12345u;
        std::string r = std::string("か") + kana[(x >> 8) % 10] + kana[(x >> 12) % 10];
        char digits[16];
        snprintf(digits, sizeof digits, "%03d", i++);
        r += digits;
        size_t len = 1 + (x >> 16) % 50;
        if (long_lines && (x >> 20) % 5 == 0) len = 200 + (x >> 4) % 800;
        std::string line = line_of(r, len);
        size += line.size();
        by_reading[sjis(r)] = line;
    }
    for (auto& [r, line] : by_reading) total += line;   // std::map sorts by bytes
    // The last line takes up what is left.
    total += line_of("かんんん", bytes - total.size() - sjis("かんんん").size() - 4);
    EXPECT_EQ(total.size(), bytes);
    return total;
}

class FindReading : public DictionaryTest {
protected:
    // Every line of the か stretch is found at its own offset.
    void expect_every_line_found(const std::string& dic_ka) {
        size_t at = 0;
        int checked = 0;
        while (at < dic_ka.size()) {
            size_t space = dic_ka.find(' ', at);
            std::string reading = dic_ka.substr(at, space - at);
            ASSERT_EQ(find_reading(reading.c_str()), static_cast<int32_t>(at)) << utf8(reading);
            at = dic_ka.find('\n', at) + 1;
            ++checked;
        }
        EXPECT_GT(checked, 0);
    }
};

TEST_F(FindReading, SmallStretchFirstLastAndMissing) {
    Dictionary d = open_lines({"かな /仮名/", "かんじ /漢字/", "かい /貝/", "かんじゃ /患者/", "にほん /日本/"});
    EXPECT_EQ(find("かい"), 0);
    EXPECT_EQ(find("かな"), line_offset(d.dic, "かな"));
    EXPECT_EQ(find("かんじゃ"), line_offset(d.dic, "かんじゃ"));   // last of its stretch
    EXPECT_EQ(find("にほん"), line_offset(d.dic, "にほん"));       // first and only line
    EXPECT_EQ(find("かん"), -1);       // a prefix of かんじ with no line of its own
    EXPECT_EQ(find("か"), -1);
    EXPECT_EQ(find("かんじゅ"), -1);
    EXPECT_EQ(find("わたし"), -1);     // no record for わ
    EXPECT_EQ(find("かいk"), -1);
}

TEST_F(FindReading, ReadingWithoutRecordReadsNothing) {
    Dictionary d = open_lines({"かな /仮名/", "にほん /日本/"});
    ASSERT_EQ(find("かな"), 0);
    const WindowStateRecord before = WindowState;
    EXPECT_EQ(find("わたし"), -1);
    EXPECT_EQ(WindowState.window_start, before.window_start);
    EXPECT_EQ(WindowState.window_end, before.window_end);
    EXPECT_EQ(WindowState.dict_pos, before.dict_pos);
}

TEST_F(FindReading, SecondLookUpInTheStretchReadsNoFile) {
    // Large enough that the stream keeps none of it buffered after another
    // stretch was read.
    std::string ka = line_of("かな", 4) + line_of("かんじ", 4) + padding("かんじゃ", 12000);
    Dictionary d = one_stretch(ka);
    open(d);
    ASSERT_EQ(find("かな"), 0);
    const int32_t kanji = line_offset(d.dic, "かんじ");
    // If the file were read again, かんじ would no longer be there.
    std::string changed = d.dic;
    changed.replace(kanji, 2, sjis("き"));
    overwrite_on_disk(changed);
    EXPECT_EQ(find("かんじ"), kanji);
    // Another stretch, and back: now the file is read again.
    EXPECT_EQ(find("ん"), static_cast<int32_t>(ka.size()));
    EXPECT_EQ(find("かんじ"), -1);
}

TEST_F(FindReading, FirstLineOfALargeStretch) {
    std::string ka = line_of("かあ", 5) + padding("かい", 3000);
    open(one_stretch(ka));
    EXPECT_EQ(find("かあ"), 0);
    EXPECT_EQ(find("かい0000"), static_cast<int32_t>(line_of("かあ", 5).size()));
}

TEST_F(FindReading, LineAcrossTheFirstMiddlePoint) {
    // 1000 bytes: the middle point 500 falls inside the line of かき.
    std::string before = padding("かあ", 480);
    std::string target = line_of("かき", 40);
    std::string ka = before + target + padding("かく", 1000 - 480 - target.size());
    open(one_stretch(ka));
    EXPECT_EQ(find("かき"), 480);
}

TEST_F(FindReading, LineRightAfterAMiddlePointThatStartsALine) {
    // 800 bytes; the middle point 400 is the start of the line of かき, so
    // the line compared there is かく's, the one sought.
    std::string ka = padding("かあ", 400) + line_of("かき", 10);
    const int32_t want = static_cast<int32_t>(ka.size());
    ka += line_of("かく", 10);
    ka += padding("かけ", 800 - ka.size());
    open(one_stretch(ka));
    EXPECT_EQ(find("かく"), want);
    EXPECT_EQ(find("かき"), 400);
}

TEST_F(FindReading, TailOfALineIsNoMatch) {
    // 800 bytes; the middle point 400 is the second か of かかく, whose tail
    // reads "かく /A/"; the real line of かく comes later.
    std::string ka = padding("かあ", 398) + sjis("かかく /A/\n") + line_of("かき", 10);
    const int32_t want = static_cast<int32_t>(ka.size());
    ka += sjis("かく /B/\n");
    ka += padding("かけ", 800 - ka.size());
    open(one_stretch(ka));
    EXPECT_EQ(find("かく"), want);
    EXPECT_EQ(walk_all("かく"), std::vector<std::string>{"B"});
}

TEST_F(FindReading, EveryLineOfStretchesUpToAFullWindow) {
    for (size_t bytes : {700u, 2500u, 9000u, 26000u, 26624u}) {
        for (unsigned seed : {1u, 7u}) {
            SCOPED_TRACE(std::to_string(bytes) + " bytes, seed " + std::to_string(seed));
            std::string ka = many_lines(bytes, seed);
            open(one_stretch(ka));
            expect_every_line_found(ka);
            EXPECT_EQ(find("かああ"), -1);
            EXPECT_EQ(find("かんんんん"), -1);
            EXPECT_EQ(find("ん"), static_cast<int32_t>(ka.size()));
            if (HasFatalFailure()) return;
        }
    }
}

TEST_F(FindReading, EveryLineAmongLongLines) {
    // Lines of several hundred bytes: the middle points fall inside them, and
    // often no line begins between a middle point and the upper end.
    for (unsigned seed : {3u, 11u, 29u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::string ka = many_lines(26000, seed, true);
        open(one_stretch(ka));
        expect_every_line_found(ka);
        if (HasFatalFailure()) return;
    }
    // A last line longer than half the stretch.
    std::string ka = padding("かあ", 600) + line_of("かき", 900);
    open(one_stretch(ka));
    EXPECT_EQ(find("かき"), 600);
    EXPECT_EQ(find("かあ0000"), 0);
}

TEST_F(FindReading, ShortStretchScansFromItsStart) {
    // Under 512 bytes the scan starts at the stretch's start after one
    // comparison, whatever that comparison gave.
    std::string ka = padding("かあ", 200) + line_of("かき", 10) + padding("かく", 200);
    open(one_stretch(ka));
    EXPECT_EQ(find("かき"), 200);
    EXPECT_EQ(find("かあ0000"), 0);
    EXPECT_EQ(find("かく0000"), 200 + static_cast<int32_t>(line_of("かき", 10).size()));
}

}  // namespace
