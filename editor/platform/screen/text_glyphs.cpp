/*
 * Decodes UTF-8 text one character at a time, finds each character's glyph number by binary search
 * and packs that glyph's eight font bytes into one integer. The search table is jis_glyph_chars
 * turned round, built on the first look-up and kept for later calls; the font comes in with each
 * call.
 */
#include "platform/screen/text_glyphs.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/encoding/utf8.h"
#include "platform/screen/jis_glyph_chars.h"

namespace {

constexpr uint32_t geta_mark = 0x3013;  // 〓

// Unicode character to glyph number, sorted by character.
const std::vector<std::pair<uint16_t, uint16_t>>& glyph_of_char() {
    static std::vector<std::pair<uint16_t, uint16_t>> table;
    if (table.empty()) {
        for (int g = 0; g < jis_glyph_count; ++g)
            if (jis_glyph_chars[g].unicode) table.push_back({jis_glyph_chars[g].unicode, static_cast<uint16_t>(g)});
        // Stable, so where glyphs share a character the lowest glyph number stays first, the one
        // lower_bound finds.
        std::stable_sort(table.begin(), table.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    }
    return table;
}

int glyph_number(uint32_t c) {
    const auto& table = glyph_of_char();
    auto it = std::lower_bound(table.begin(), table.end(), c,
                               [](const std::pair<uint16_t, uint16_t>& e, uint32_t v) { return e.first < v; });
    return it != table.end() && it->first == c ? it->second : -1;
}

uint64_t bits_of(int glyph, const std::vector<uint8_t>& font) {
    // No glyph (-1), or one beyond a short font's end, gives 0, a blank: glyph 2 needs 24 bytes.
    if (glyph < 0 || font.size() < static_cast<size_t>(glyph) * 8 + 8) return 0;
    uint64_t bits = 0;
    for (int k = 0; k < 8; ++k) bits = bits << 8 | font[glyph * 8 + k];
    return bits;
}

}  // namespace

std::vector<uint64_t> glyphs_of_text(const char* utf8, const std::vector<uint8_t>& font) {
    std::vector<uint64_t> glyphs;
    const auto* p = reinterpret_cast<const uint8_t*>(utf8);
    size_t n = std::strlen(utf8);
    while (n > 0) {
        Utf8Char ch = decode_utf8(p, n);
        // A length of 0 still steps one byte, or the loop would never end.
        const size_t step = ch.length ? ch.length : 1;
        uint32_t c = ch.length ? ch.code_point : geta_mark;
        // ASCII in its full-width forms, the space as the ideographic one.
        if (c == ' ')
            c = 0x3000;
        else if (c > ' ' && c < 0x7F)
            c += 0xFF00 - 0x20;
        // 'A' (0x41) is looked up as 0xFF21.
        const int g = glyph_number(c);
        glyphs.push_back(bits_of(g >= 0 ? g : glyph_number(geta_mark), font));
        p += step;
        n -= step;
    }
    return glyphs;
}
