// From JIS X 0208 code to glyph number, and the codes JIS X 0208 assigns
// no character, as constant expressions: the tables draw_glyph and the row
// drawer look characters up in are made when the program is compiled.
// The font holds one glyph for each assigned code, in code order; the
// ranges below skip the unassigned stretches.
#pragma once

#include <cstdint>

struct GlyphRange {
    uint16_t first_code;   // JIS code of the range's first cell
    int16_t first_glyph;   // glyph number of that code
};
constexpr int glyph_range_count = 18;

inline constexpr GlyphRange GlyphRangeTable[glyph_range_count] = {
    {0x2121, 0},     // row 1, 2221h-222Eh
    {0x223A, 108},
    {0x224A, 116},
    {0x225C, 123},
    {0x2272, 138},
    {0x227E, 146},
    {0x2330, 147},   // digits
    {0x2341, 157},   // Latin capitals
    {0x2361, 183},   // Latin small letters
    {0x2421, 209},   // hiragana
    {0x2521, 292},   // katakana
    {0x2621, 378},   // Greek capitals
    {0x2641, 402},   // Greek small letters
    {0x2721, 426},   // Cyrillic capitals
    {0x2751, 459},   // Cyrillic small letters
    {0x2821, 492},   // box drawing
    {0x3021, 524},   // level-1 kanji
    {0x5021, 3489},  // level-2 kanji
};

namespace glyph_codes_detail {

// For each JIS row byte, the last range that starts at or before the row's
// first code, where the search for a code of that row begins.
struct RowStarts {
    uint8_t range[128];
};

constexpr RowStarts make_row_starts() {
    RowStarts t = {};
    for (int f = 0; f < 128; ++f) {
        int i = 0;
        while (i + 1 < glyph_range_count && GlyphRangeTable[i + 1].first_code <= (f << 8)) ++i;
        t.range[f] = static_cast<uint8_t>(i);
    }
    return t;
}

inline constexpr RowStarts glyph_row_starts = make_row_starts();

}  // namespace glyph_codes_detail

// -1 when the code has no glyph.
constexpr int16_t glyph_index(uint16_t jis) {
    int f = jis >> 8;
    int s = jis & 0xFF;
    if (s < 0x21 || s > 0x7E) return -1;
    if (jis < 0x2121) return -1;
    int i = f < 128 ? glyph_codes_detail::glyph_row_starts.range[f] : glyph_range_count - 1;
    while (i + 1 < glyph_range_count && GlyphRangeTable[i + 1].first_code <= jis) ++i;
    const GlyphRange& range = GlyphRangeTable[i];
    return static_cast<int16_t>((f - (range.first_code >> 8)) * 94 +
                                (s - (range.first_code & 0xFF)) + range.first_glyph);
}

namespace glyph_codes_detail {

// The codes JIS X 0208 assigns a character: the stretches the font's glyph
// ranges serve, without the unassigned cells that follow each of them.
struct Stretch {
    uint16_t first, last;
};

// Within a stretch only cells 21h-7Eh count; the kanji stretches span
// whole rows.
inline constexpr Stretch assigned_stretches[] = {
    {0x2121, 0x217E}, {0x2221, 0x222E}, {0x223A, 0x2241}, {0x224A, 0x2250}, {0x225C, 0x226A},
    {0x2272, 0x2279}, {0x227E, 0x227E}, {0x2330, 0x2339}, {0x2341, 0x235A}, {0x2361, 0x237A},
    {0x2421, 0x2473}, {0x2521, 0x2576}, {0x2621, 0x2638}, {0x2641, 0x2658}, {0x2721, 0x2741},
    {0x2751, 0x2771}, {0x2821, 0x2840}, {0x3021, 0x4F53}, {0x5021, 0x7426},
};

inline constexpr int stretch_count = static_cast<int>(sizeof assigned_stretches / sizeof assigned_stretches[0]);

// For each JIS row byte, the first stretch that ends at or after the row's
// first code: the only ones a code of that row can lie in follow it.
struct RowStretches {
    uint8_t first[128];
};

constexpr RowStretches make_row_stretches() {
    RowStretches t = {};
    for (int f = 0; f < 128; ++f) {
        int i = 0;
        while (i < stretch_count && assigned_stretches[i].last < (f << 8)) ++i;
        t.first[f] = static_cast<uint8_t>(i);
    }
    return t;
}

inline constexpr RowStretches row_stretches = make_row_stretches();

}  // namespace glyph_codes_detail

// A code in the JIS grid (both bytes 21h or more, the cell at most 7Eh)
// that JIS X 0208 assigns no character: draw_glyph shows it as the mark
// 〓 (222Eh) rather than the glyph glyph_index finds for it, which is
// another character's.
constexpr bool shows_unassigned_mark(uint16_t jis) {
    int f = jis >> 8;
    int s = jis & 0xFF;
    if (f < 0x21 || s < 0x21 || s > 0x7E) return false;
    // The stretches are in order and apart.
    int i = f < 128 ? glyph_codes_detail::row_stretches.first[f] : glyph_codes_detail::stretch_count;
    for (; i < glyph_codes_detail::stretch_count && glyph_codes_detail::assigned_stretches[i].first <= jis; ++i)
        if (jis <= glyph_codes_detail::assigned_stretches[i].last) return false;
    return true;
}
