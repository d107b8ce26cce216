// The rows prediction offers, looked up in a jisyo.prd whose stretch is
// several times the window: the best words of each prefix by rank, found by
// bisection and a scan, within the lines a key may read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dictionary/prediction.h"
#include "platform/linux/test_hooks.h"
#include "support/harness.h"

namespace {

// Two loops over these 30 kana give 900 readings. They stand in ascending Shift-JIS order, so the
// nested loops produce readings already sorted.
const char* const kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "さ", "し", "す", "せ", "そ",
                            "た", "ち", "つ", "て", "と", "な", "に", "ぬ", "ね", "の", "は", "ひ", "ふ", "へ", "ほ"};

// Hiragana to katakana, in UTF-8: each three-byte character moved 60h on.
std::string katakana(const std::string& hiragana) {
    std::string out;
    for (size_t i = 0; i + 2 < hiragana.size(); i += 3) {
        // The shift is done on the code point because adding 60h to the last byte could overflow
        // it: か U+304B ends in 8Bh, and カ U+30AB changes the middle byte too.
        uint32_t c = ((hiragana[i] & 0x0F) << 12) | ((hiragana[i + 1] & 0x3F) << 6) | (hiragana[i + 2] & 0x3F);
        c += 0x60;
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

struct Entry {
    std::string reading, word;
    char rank;
};

// Checks the file look-up against a plain sort of the same entries held in memory.
class PredictionRows : public ::testing::Test {
protected:
    void SetUp() override {
        // 900 words of three kana under か, 14 KB; a few under さ.
        for (int x = 0; x < 30; ++x)
            for (int y = 0; y < 30; ++y) {
                std::string r = std::string("か") + kana[x] + kana[y];
                // Ranks repeat after 26 kana, so the 30 words of a two-kana prefix contain ties.
                // With x = 0, y = 2 and y = 28 both give 22, rank W.
                entries.push_back({r, katakana(r), static_cast<char>('A' + (x * 7 + y * 11) % 26)});
            }
        for (int y = 0; y < 3; ++y) entries.push_back({std::string("さ") + kana[y], std::string("作") + kana[y], 'M'});
        std::vector<std::string> lines;
        for (const Entry& e : entries) lines.push_back(e.reading + " " + e.word + " " + e.rank);
        // Only か gets a ready-made line of best words; longer prefixes and さ have none. expected()
        // reads entries, so this must follow the loops that fill it.
        std::string best = "か\t";
        for (const Entry& e : expected("か")) best += "/" + e.word + " " + e.reading;
        lines.push_back(best + "/");
        m.write("c:\\dic\\jisyo.prd", make_prediction(lines, {}));
        test_set_machine_root(m.root().c_str());
        ASSERT_EQ(open_prediction_file(), prediction_file_ok);
        // Learned words outlive the fixture and would push ahead of the ranked ones in the next
        // test.
        forget_recent();
    }
    void TearDown() override { test_set_machine_root(nullptr); }

    // The best four under prefix: higher rank first, then in reading order.
    std::vector<Entry> expected(const std::string& prefix) const {
        std::vector<Entry> found;
        for (const Entry& e : entries)
            if (e.reading.compare(0, prefix.size(), prefix) == 0) found.push_back(e);
        // Z is the best rank. Under かあ the order is かあく (Z), かあそ (Y), かあに (X), then かあう, which
        // beats かあへ at rank W by its reading.
        std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
            if (a.rank != b.rank) return a.rank > b.rank;
            return sjis(a.reading) < sjis(b.reading);
        });
        if (found.size() > prediction_row_capacity) found.resize(prediction_row_capacity);
        return found;
    }

    std::vector<std::string> offered(const std::string& prefix) {
        // The counter runs on across look-ups, so only the difference belongs to this one. Reading
        // through all 900 lines of か would break the limit of 100.
        const uint32_t before = PredictionFile.lines_read;
        predict_words(sjis(prefix).c_str());
        EXPECT_LE(PredictionFile.lines_read - before, 100u) << prefix;
        std::vector<std::string> words;
        for (int i = 0; i < PredictionRow.count; ++i) words.push_back(utf8(PredictionRow.offered[i].word));
        return words;
    }

    static std::vector<std::string> words_of(const std::vector<Entry>& es) {
        std::vector<std::string> w;
        for (const Entry& e : es) w.push_back(e.word);
        return w;
    }

    Machine m;
    std::vector<Entry> entries;
};

TEST_F(PredictionRows, EachPrefixGetsItsBestWords) {
    EXPECT_EQ(offered("か"), words_of(expected("か")));
    for (const char* x : kana) {
        std::string p = std::string("か") + x;
        EXPECT_EQ(offered(p), words_of(expected(p))) << p;
        // Three kana make a complete reading, so exactly one word is expected.
        std::string q = p + "ほ";
        EXPECT_EQ(offered(q), words_of(expected(q))) << q;
    }
    EXPECT_EQ(offered("さ"), (std::vector<std::string>{"作あ", "作い", "作う"}));
    EXPECT_TRUE(offered("そ").empty());
    // One kana longer than かほほ, the last reading of か, so the search runs out at the end of that
    // stretch.
    EXPECT_TRUE(offered("かほほほ").empty());
}

TEST_F(PredictionRows, WordsLearnedLatelyComeFirst) {
    // カカカ has rank M, too low for the row of かか by rank alone; it can only appear there by being
    // learned.
    learn_recent(sjis("カカカ").c_str(), sjis("かかか").c_str());
    learn_recent(sjis("作い").c_str(), sjis("さい").c_str());
    std::vector<std::string> want = {"カカカ"};
    // The learned word takes one place, so the lowest of the ranked words drops out.
    for (const std::string& w : words_of(expected("かか")))
        if (w != "カカカ" && want.size() < prediction_row_capacity) want.push_back(w);
    EXPECT_EQ(offered("かか"), want);
    EXPECT_EQ(offered("さ"), (std::vector<std::string>{"作い", "作あ", "作う"}));
}

}  // namespace
