// The romaji table checked whole against a list of its keys and kana kept
// here in UTF-8, independent of the table's own bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kana/romaji_table.h"
#include "support/harness.h"

namespace {

// Keys and their kana, row by row, in table order.
const std::vector<std::pair<const char*, const char*>> table_rows = {
    {"A LA I LI U LU E LE O LO", "あ ぁ い ぃ う ぅ え ぇ お ぉ"},
    {"KA GA KI GI KU GU KE GE KO GO", "か が き ぎ く ぐ け げ こ ご"},
    {"SA ZA SI ZI SU ZU SE ZE SO ZO", "さ ざ し じ す ず せ ぜ そ ぞ"},
    {"JA JI JU JE JO", "じゃ じ じゅ じぇ じょ"},
    {"TA DA TI CHI DI TU TSU DU TE DE TO DO", "た だ ち ち ぢ つ つ づ て で と ど"},
    {"NA NI NU NE NO", "な に ぬ ね の"},
    {"HA HI HU HE HO", "は ひ ふ へ ほ"},
    {"FA FI FU FE FO", "ふぁ ふぃ ふ ふぇ ふぉ"},
    {"BA BI BU BE BO", "ば び ぶ べ ぼ"},
    {"PA PI PU PE PO", "ぱ ぴ ぷ ぺ ぽ"},
    {"MA MI MU ME MO", "ま み む め も"},
    {"YA YU YO", "や ゆ よ"},
    {"RA RI RU RE RO", "ら り る れ ろ"},
    {"LTU WA WI WE WO NN", "っ わ うぃ うぇ を ん"},
    {", . - [ ] \\ ~ `", "、 。 ー 「 」 ￥ ～ ・"},
    {"0 1 2 3 4 5 6 7 8 9", "０ １ ２ ３ ４ ５ ６ ７ ８ ９"},
    {"+ / = *", "＋ ÷ ＝ ×"},
    {"! \" # $ % & ' ( )", "！ ” ＃ ＄ ％ ＆ ’ （ ）"},
    {"; : < > ? @ { } _ ^", "； ： ＜ ＞ ？ ＠ ｛ ｝ ＿ ＾"},
    {"KYA GYA KYI GYI KYU GYU KYE GYE KYO GYO", "きゃ ぎゃ きぃ ぎぃ きゅ ぎゅ きぇ ぎぇ きょ ぎょ"},
    {"SYA JYA SYI JYI SYU JYU SYE JYE SYO JYO", "しゃ じゃ しぃ じぃ しゅ じゅ しぇ じぇ しょ じょ"},
    {"SHA JHA SHI JHI SHU JHU SHE JHE SHO JHO", "しゃ じゃ し じ しゅ じゅ しぇ じぇ しょ じょ"},
    {"TYA DYA TYI DYI TYU DYU TYE DYE TYO DYO", "ちゃ ぢゃ ちぃ ぢぃ ちゅ ぢゅ ちぇ ぢぇ ちょ ぢょ"},
    {"CYA CYI CYU CYE CYO CHA CHU CHE CHO", "ちゃ ちぃ ちゅ ちぇ ちょ ちゃ ちゅ ちぇ ちょ"},
    {"THA DHA THI DHI THU DHU THE DHE THO DHO", "てゃ でゃ てぃ でぃ てゅ でゅ てぇ でぇ てょ でょ"},
    {"NYA NYI NYU NYE NYO", "にゃ にぃ にゅ にぇ にょ"},
    {"PYA PYI PYU PYE PYO", "ぴゃ ぴぃ ぴゅ ぴぇ ぴょ"},
    {"BYA BYI BYU BYE BYO", "びゃ びぃ びゅ びぇ びょ"},
    {"HYA HYI HYU HYE HYO", "ひゃ ひぃ ひゅ ひぇ ひょ"},
    {"FYA FYI FYU FYE FYO", "ふゃ ふぃ ふゅ ふぇ ふょ"},
    {"MYA MYI MYU MYE MYO", "みゃ みぃ みゅ みぇ みょ"},
    {"RYA RYI RYU RYE RYO", "りゃ りぃ りゅ りぇ りょ"},
    {"VA VI VU VE VO VYU", "ゔぁ ゔぃ ゔ ゔぇ ゔぉ ゔゅ"},
};

// Cuts at every single space, so two spaces in a row would give an empty part and shift the
// pairing of keys with kana. An empty string gives one empty part.
std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t space = s.find(' ', start);
        // Without a further space the count wraps to a huge value, which substr cuts down to the
        // rest of the string.
        parts.push_back(s.substr(start, space - start));
        if (space == std::string::npos) return parts;
        start = space + 1;
    }
}

// Shift-JIS of a kana string; ゔ (82F2h) is outside what iconv's CP932 maps.
std::string kana_sjis(const std::string& utf8_text) {
    const std::string vu = "ゔ";
    std::string out;
    size_t start = 0;
    for (;;) {
        size_t at = utf8_text.find(vu, start);
        // For "ゔぁ" the first part is empty and skipped, the two bytes of ゔ are appended, and the
        // next round converts ぁ and returns.
        std::string part = utf8_text.substr(start, at - start);
        if (!part.empty()) out += sjis(part);
        if (at == std::string::npos) return out;
        out += "\x82\xf2";
        // The step is the UTF-8 length of ゔ, 3 bytes, not the 2 bytes just written.
        start = at + vu.size();
    }
}

struct Entry {
    std::string key;
    std::string kana;   // Shift-JIS
};

// Builds the list on the first call and keeps it, so a row whose keys and kana differ in number is
// reported only in the test that asks first.
const std::vector<Entry>& entries() {
    static const std::vector<Entry> all = [] {
        std::vector<Entry> list;
        for (const auto& row : table_rows) {
            std::vector<std::string> keys = split(row.first);
            std::vector<std::string> kana = split(row.second);
            // EXPECT is needed here: ASSERT returns without a value, which a lambda returning a
            // list cannot do.
            EXPECT_EQ(keys.size(), kana.size()) << row.first;
            for (size_t i = 0; i < keys.size() && i < kana.size(); ++i)
                list.push_back({keys[i], kana_sjis(kana[i])});
        }
        return list;
    }();
    return all;
}

std::string lower(std::string s) {
    // tolower is undefined for negative values, hence the cast through unsigned char.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// In the table an entry is a space, the key in capitals and then its kana with nothing between, so
// it begins " Aあ LAぁ". Comparing the whole string also proves that the table ends right after the
// last entry.
TEST(RomajiTable, HoldsEveryEntryInOrder) {
    ASSERT_EQ(entries().size(), static_cast<size_t>(romaji_entries));
    std::string expected;
    for (const Entry& e : entries()) expected += " " + e.key + e.kana;
    EXPECT_EQ(std::string(RomajiTable), expected);
}

TEST(RomajiTable, EveryKeyGivesItsKanaInEitherCase) {
    for (const Entry& e : entries()) {
        for (const std::string& typed : {e.key, lower(e.key)}) {
            const char* p = lookup_romaji(typed.c_str());
            // The returned pointer tells the outcome: lookup_result for a match, null for a key
            // still unfinished, and the argument itself for text that begins no key.
            ASSERT_EQ(p, lookup_result) << typed;
            EXPECT_EQ(std::string(p), e.kana) << typed;
        }
    }
}

// Together with the test above, this shows that no key is the beginning of another. "n" waits, for
// instance, because NA and NN are keys, and ん needs the second n. One-letter keys have no proper
// prefix and skip the inner loop.
TEST(RomajiTable, EveryProperPrefixOfAKeyWaits) {
    for (const Entry& e : entries()) {
        for (size_t n = 1; n < e.key.size(); ++n) {
            for (const std::string& typed : {e.key.substr(0, n), lower(e.key.substr(0, n))})
                EXPECT_EQ(lookup_romaji(typed.c_str()), nullptr) << typed << " of " << e.key;
        }
    }
}

// "nk" comes back although "n" alone would wait: the look-up does not split its input, and making
// ん before a consonant is left to the input line.
TEST(RomajiTable, NonKeysComeBackUnchanged) {
    for (const char* typed : {"q", "Q", "x", "|", "ca", "kx", "nk", "NK", "wu", "ye", "tsa", "kyy"}) {
        // A local copy gives an address to compare with and shows that the look-up leaves the text
        // as it was. Eight bytes hold the longest case, three letters and the terminator.
        char buffer[8];
        std::strcpy(buffer, typed);
        EXPECT_EQ(lookup_romaji(buffer), buffer) << typed;
        EXPECT_STREQ(buffer, typed);
    }
}

TEST(RomajiTable, MixedCaseAndSpellingVariants) {
    struct Case {
        const char* typed;
        const char* kana;
    };
    const Case cases[] = {
        {"kYa", "きゃ"}, {"Shi", "し"}, {"si", "し"}, {"chi", "ち"}, {"ti", "ち"},
        {"tsu", "つ"}, {"tu", "つ"}, {"ja", "じゃ"}, {"jya", "じゃ"}, {"nn", "ん"},
        {"lo", "ぉ"}, {"ltu", "っ"}, {"wo", "を"}, {"wi", "うぃ"},
    };
    for (const Case& c : cases) {
        const char* p = lookup_romaji(c.typed);
        // Must stop here on null, since building a std::string from a null pointer is undefined.
        ASSERT_NE(p, nullptr) << c.typed;
        EXPECT_EQ(std::string(p), sjis(c.kana)) << c.typed;
    }
    EXPECT_EQ(std::string(lookup_romaji("vu")), "\x82\xf2");
}

// Only a match writes lookup_result. "q" begins no key and "k" is unfinished, so the か found first
// is still there after both.
TEST(RomajiTable, ResultSurvivesLookUpsThatFindNothing) {
    lookup_romaji("ka");
    char q[] = "q";
    lookup_romaji(q);
    lookup_romaji("k");
    EXPECT_EQ(std::string(lookup_result), sjis("か"));
}

}  // namespace
