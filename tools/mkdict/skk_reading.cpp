#include "skk_reading.h"

#include <cstdint>

namespace dict {

namespace {

constexpr unsigned hiragana_first = 0x829f;   // ぁ
constexpr unsigned hiragana_last = 0x82f1;    // ん
constexpr unsigned long_vowel = 0x815b;       // ー

// The first romaji letter typed for each hiragana from ぁ to ん.
const char okuri_letters[] =
    "aaiiuueeoo"            // ぁあぃいぅうぇえぉお
    "kgkgkgkgkg"            // かがきぎくぐけげこご
    "szsjszszsz"            // さざしじすずせぜそぞ
    "tdtdttdtdtd"           // ただちぢっつづてでとど
    "nnnnn"                 // なにぬねの
    "hbphbphbphbphbp"       // はばぱひびぴふぶぷへべぺほぼぽ
    "mmmmm"                 // まみむめも
    "yyyyyy"                // ゃやゅゆょよ
    "rrrrr"                 // らりるれろ
    "wwiewn";               // ゎわゐゑをん
static_assert(sizeof okuri_letters - 1 == hiragana_last - hiragana_first + 1, "one letter per hiragana");

unsigned char_at(const std::string& s, std::size_t i, std::size_t& width) {
    unsigned b = static_cast<unsigned char>(s[i]);
    bool lead = (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc);
    if (lead && i + 1 < s.size()) {
        width = 2;
        return b << 8 | static_cast<unsigned char>(s[i + 1]);
    }
    width = 1;
    return b;
}

bool is_hiragana(unsigned c) { return c >= hiragana_first && c <= hiragana_last; }

// Kanji of both levels, and the marks written as part of a kanji word
// (々 repeats, 〆).
bool is_kanji(unsigned c) { return c >= 0x889f || c == 0x8158 || c == 0x8159; }

// Katakana to hiragana; false for a character hiragana lacks (ヴ, ヵ, ヶ)
// or anything that is not kana.
bool to_hiragana(const std::string& katakana, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < katakana.size();) {
        std::size_t w;
        unsigned c = char_at(katakana, i, w);
        unsigned h;
        if (c >= 0x8340 && c <= 0x8393 && c != 0x837f) {
            h = hiragana_first + (c - 0x8340) - (c > 0x837f ? 1 : 0);
        } else if (is_hiragana(c) || c == long_vowel) {
            h = c;
        } else {
            return false;
        }
        out += static_cast<char>(h >> 8);
        out += static_cast<char>(h & 0xff);
        i += w;
    }
    return !out.empty();
}

}  // namespace

bool skk_reading(const std::string& surface, const std::string& katakana, std::string& reading,
                 std::string& candidate) {
    // The ending: the hiragana after the last kanji.
    std::size_t stem_end = std::string::npos;
    for (std::size_t i = 0; i < surface.size();) {
        std::size_t w;
        unsigned c = char_at(surface, i, w);
        if (w == 1) return false;   // ASCII in a word SKK would not file under kana
        i += w;
        if (is_kanji(c)) stem_end = i;
    }
    if (stem_end == std::string::npos) return false;
    for (std::size_t i = stem_end; i < surface.size(); i += 2) {
        std::size_t w;
        if (!is_hiragana(char_at(surface, i, w))) return false;
    }

    std::string kana;
    if (!to_hiragana(katakana, kana)) return false;
    std::size_t ending = surface.size() - stem_end;
    if (ending == 0) {
        reading = kana;
        candidate = surface;
        return true;
    }
    if (kana.size() <= ending || kana.compare(kana.size() - ending, ending, surface, stem_end, ending) != 0)
        return false;
    std::size_t w;
    unsigned first = char_at(surface, stem_end, w);
    reading = kana.substr(0, kana.size() - ending);
    reading += okuri_letters[first - hiragana_first];
    candidate = surface.substr(0, stem_end);
    return true;
}

}  // namespace dict
