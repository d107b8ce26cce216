// Dictionaries beyond what the editor's tables and buffers hold, or with a
// damaged index: the editor goes on, writes inside its buffers only, and
// changes no byte of jisyo.dic outside the line it learns on.
#include "dictionary_fixture.h"

namespace {

using Walk = std::vector<std::string>;

class BadDictionary : public DictionaryTest {
protected:
    // Learns the candidate with learning on and checks the file: same length,
    // and the same bytes outside [from, to).
    void learn_on_disk(const std::string& reading_sjis, const std::string& cand_sjis,
                       const std::string& before, size_t from, size_t to) {
        EditorFlags.learning = 1;
        bool found = false;
        for (char* c = get_candidate(reading_sjis.c_str(), first_candidate); c;
             c = get_candidate(reading_sjis.c_str(), following_candidate)) {
            if (cand_sjis == c) {
                learn_candidate(c);
                found = true;
                break;
            }
        }
        EXPECT_TRUE(found);
        std::string after = dic_on_disk();
        ASSERT_EQ(after.size(), before.size());
        EXPECT_EQ(after.substr(0, from), before.substr(0, from));
        EXPECT_EQ(after.substr(to), before.substr(to));
        EXPECT_NE(after, before);
    }
};

TEST_F(BadDictionary, IndexReadAsWholeRecordsInFileOrder) {
    // 13 bytes: two records; the key's trail byte comes first in the file.
    std::string idx = index_record(0x82A0, 0) + index_record(dictionary_end_key, 9) + "x";
    open(idx, sjis("あ /亜/\n"));
    EXPECT_EQ(DictIndex.dict_index_count, 2);
    EXPECT_EQ(DictIndex.records[0].key, 0x82A0);
    EXPECT_EQ(DictIndex.records[1].offset, 9);
    EXPECT_EQ(walk_all("あ"), Walk{"亜"});
}

TEST_F(BadDictionary, EmptyIndexFindsNothing) {
    open("", sjis("あ /亜/\n"));
    EXPECT_EQ(DictIndex.dict_index_count, 0);
    EXPECT_EQ(find("あ"), -1);
}

TEST_F(BadDictionary, RecordsPastTheHundredthAreIgnored) {
    // 120 stretches of one line each, keys 889Fh onwards, and an end record.
    std::string dic, idx;
    std::vector<std::string> readings;
    for (int i = 0; i < 120; ++i) {
        std::string r;
        r += static_cast<char>(0x88 + (0x9F + i) / 0xFD);
        r += static_cast<char>(0x9F + i < 0xFD ? 0x9F + i : 0x40 + (0x9F + i - 0xFD));
        readings.push_back(r);
        idx += index_record(static_cast<uint16_t>(static_cast<uint8_t>(r[0]) << 8 | static_cast<uint8_t>(r[1])),
                            static_cast<int32_t>(dic.size()));
        dic += r + " /c/\n";
    }
    idx += index_record(dictionary_end_key, static_cast<int32_t>(dic.size()));
    open(idx, dic);
    EXPECT_EQ(DictIndex.dict_index_count, 100);
    EXPECT_EQ(find_reading(readings[0].c_str()), 0);
    EXPECT_EQ(find_reading(readings[98].c_str()), 98 * 7);
    // The 100th record is the last kept: it only ends the stretch before it.
    EXPECT_EQ(find_reading(readings[99].c_str()), -1);
    EXPECT_EQ(find_reading(readings[110].c_str()), -1);
}

TEST_F(BadDictionary, StretchesWithBadOffsetsAreNotFound) {
    const std::string ka = sjis("かな /仮名/\n"), ni = sjis("にほん /日本/\n"), wa = sjis("わたし /私/\n");
    const std::string dic = ka + ni + wa;
    const int32_t at_ni = static_cast<int32_t>(ka.size());
    const int32_t at_wa = static_cast<int32_t>(ka.size() + ni.size());
    const int32_t end = static_cast<int32_t>(dic.size());
    struct Case {
        const char* what;
        std::vector<std::pair<uint16_t, int32_t>> records;
        bool ka_found, ni_found;
    };
    const uint16_t k_ka = key_of("か"), k_ni = key_of("に"), k_wa = key_of("わ");
    const std::vector<Case> cases = {
        {"decreasing", {{k_ka, at_wa}, {k_ni, at_ni}, {k_wa, at_wa}, {dictionary_end_key, end}}, false, true},
        {"negative start", {{k_ka, -20}, {k_ni, at_ni}, {k_wa, at_wa}, {dictionary_end_key, end}}, false, true},
        {"negative end", {{k_ka, 0}, {k_ni, -1}, {k_wa, at_wa}, {dictionary_end_key, end}}, false, false},
        {"most negative", {{k_ka, INT32_MIN}, {k_ni, at_ni}, {k_wa, at_wa}, {dictionary_end_key, end}}, false,
         true},
        {"start past the end of the file",
         {{k_ka, 0}, {k_ni, end + 100}, {k_wa, end + 200}, {dictionary_end_key, end + 300}}, true, false},
        {"start near the largest offset",
         {{k_ka, 0}, {k_ni, INT32_MAX - 10}, {k_wa, INT32_MAX}, {dictionary_end_key, INT32_MAX}}, true, false},
        {"no end record after the key", {{k_wa, at_wa}, {k_ka, 0}, {k_ni, at_ni}}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(index_of(c.records), dic);
        EXPECT_EQ(walk_all("かな"), c.ka_found ? Walk{"仮名"} : Walk{});
        EXPECT_EQ(walk_all("にほん"), c.ni_found ? Walk{"日本"} : Walk{});
        EXPECT_EQ(dic_on_disk(), dic);
    }
}

TEST_F(BadDictionary, StretchEndingPastTheFileEndIsSearchedAsFarAsTheFileGoes) {
    const std::string dic = sjis("かく /A/B/\nかな /仮名/\nかんじ /漢字/");   // no LF at the end
    open(index_of({{key_of("か"), 0}, {dictionary_end_key, 5000}}), dic);
    EXPECT_EQ(walk_all("かく"), (Walk{"A", "B"}));
    EXPECT_EQ(WindowState.window_end, static_cast<int32_t>(dic.size()));
    EXPECT_EQ(walk_all("かんじ"), Walk{"漢字"});
    EXPECT_EQ(find("かんじゃ"), -1);
    learn_on_disk(sjis("かく"), "B", dic, 0, 10);
    EXPECT_EQ(dic_on_disk(), sjis("かく /B/A/\nかな /仮名/\nかんじ /漢字/"));
}

TEST_F(BadDictionary, FileEndingWithoutALineFeed) {
    const std::string dic = sjis("かき /柿/\nかく /A/B/C/");
    Dictionary d;
    d.dic = dic;
    d.idx = index_of({{key_of("か"), 0}, {dictionary_end_key, static_cast<int32_t>(dic.size())}});
    open(d);
    EXPECT_EQ(walk_all("かく"), (Walk{"A", "B", "C"}));
    learn_on_disk(sjis("かく"), "C", dic, 10, dic.size());
    EXPECT_EQ(dic_on_disk(), sjis("かき /柿/\nかく /C/A/B/"));
    // A last candidate cut off by the end: not offered.
    open(index_of({{key_of("か"), 0}, {dictionary_end_key, 20}}), sjis("かく /A/BC"));
    EXPECT_EQ(walk_all("かく"), Walk{"A"});
}

TEST_F(BadDictionary, StretchLongerThanTheWindowIsCutToIt) {
    // 30000 bytes of か lines: those within the window's 26624 bytes are
    // found, the one cut by the window's end and those after it are not.
    std::string dic;
    std::vector<std::pair<std::string, int32_t>> lines;
    for (int i = 0; dic.size() < 30000; ++i) {
        char digits[16];
        snprintf(digits, sizeof digits, "%05d", i);
        std::string reading = sjis("か") + digits;
        lines.push_back({reading, static_cast<int32_t>(dic.size())});
        dic += reading + " /" + sjis("候補") + "/" + digits + "/\n";
    }
    const int32_t ka_end = static_cast<int32_t>(dic.size());
    dic += sjis("に /二/\n");
    open(index_of({{key_of("か"), 0}, {key_of("に"), ka_end}, {dictionary_end_key, static_cast<int32_t>(dic.size())}}),
         dic);
    int found = 0;
    for (const auto& [reading, at] : lines) {
        const int32_t line_end = static_cast<int32_t>(dic.find('\n', at)) + 1;
        int32_t r = find_reading(reading.c_str());
        if (line_end <= dict_window_bytes) {
            EXPECT_EQ(r, at) << reading;
            ++found;
        } else if (at >= dict_window_bytes) {
            EXPECT_EQ(r, -1) << reading;
        } else {
            // Cut by the window: its reading may be found, but it offers no
            // candidate that the window does not hold whole.
            Walk w = walk_all(utf8(reading));
            EXPECT_LE(w.size(), 1u);
        }
    }
    EXPECT_GT(found, 500);
    EXPECT_EQ(WindowState.window_end - WindowState.window_start, dict_window_bytes);
    EXPECT_EQ(walk_all("に"), Walk{"二"});
    // Learning on a line of the cut stretch rewrites that line only.
    const auto& [reading, at] = lines[100];
    learn_on_disk(reading, reading.substr(2), dic, at, dic.find('\n', at));
}

TEST_F(BadDictionary, LineOfMoreThan1023Bytes) {
    // A line of about 1500 bytes: its candidates within the first 1023
    // bytes are offered, the line after it is found where it is.
    std::string long_line = sjis("かく /");
    int count = 0;
    while (long_line.size() < 1500) {
        char c[16];
        snprintf(c, sizeof c, "c%03d/", count++);
        long_line += c;
    }
    long_line += "\n";
    const std::string before = sjis("かき /柿/\n");
    const std::string after = sjis("かくご /覚悟/\n");
    const std::string dic = before + long_line + after;
    open(index_of({{key_of("か"), 0}, {dictionary_end_key, static_cast<int32_t>(dic.size())}}), dic);

    Walk w = walk_all("かく");
    const size_t whole = (1023 - 7) / 5;   // fields of 5 bytes after "かく /"
    ASSERT_EQ(w.size(), whole);
    EXPECT_EQ(w.front(), "c000");
    EXPECT_EQ(find("かくご"), static_cast<int32_t>(before.size() + long_line.size()));
    EXPECT_EQ(walk_all("かくご"), Walk{"覚悟"});
    EXPECT_EQ(walk_all("かき"), Walk{"柿"});

    const size_t from = before.size();
    learn_on_disk(sjis("かく"), "c150", dic, from, from + 1023);
    const std::string disk = dic_on_disk();
    EXPECT_EQ(disk.substr(from, 11), sjis("かく /") + "c150/");
    EXPECT_EQ(walk_all("かく").front(), "c150");
}

TEST_F(BadDictionary, CandidateOf256BytesOrMoreIsPassedOver) {
    const std::string huge(300, 'x');
    const std::string edge(256, 'y');
    const std::string fits(255, 'z');
    open_lines({"かく /A/" + huge + "/B/" + edge + "/" + fits + "/", "かくご /" + huge + "/"});
    std::string r = sjis("かく");
    Walk w = walk_all("かく");
    EXPECT_EQ(w, (Walk{"A", "B", fits}));
    EXPECT_EQ(walk_all("かくご"), Walk{});
    // Back from B over the long one to A.
    get_candidate(r.c_str(), first_candidate);
    get_candidate(r.c_str(), following_candidate);
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "A");
}

TEST_F(BadDictionary, LinesWithoutCandidatesOfferNone) {
    open_lines({"かく /", "かく", "かくご /覚悟/", "かし  /菓子/"});
    EXPECT_EQ(walk_all("かく"), Walk{});
    EXPECT_EQ(walk_all("かくご"), Walk{"覚悟"});
}

}  // namespace
