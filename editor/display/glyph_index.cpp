// From JIS X 0208 code to glyph number.  The font holds one glyph for each
// assigned code, in code order; the ranges below skip the unassigned
// stretches.
#include "display/font.h"

constexpr GlyphRange GlyphRangeTable[glyph_range_count] = {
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

namespace {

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

constexpr RowStarts row_starts = make_row_starts();

}  // namespace

int16_t glyph_index(uint16_t jis) {
    int f = jis >> 8;
    int s = jis & 0xFF;
    if (s < 0x21 || s > 0x7E) return -1;
    if (jis < 0x2121) return -1;
    int i = f < 128 ? row_starts.range[f] : glyph_range_count - 1;
    while (i + 1 < glyph_range_count && GlyphRangeTable[i + 1].first_code <= jis) ++i;
    const GlyphRange& range = GlyphRangeTable[i];
    return static_cast<int16_t>((f - (range.first_code >> 8)) * 94 +
                                (s - (range.first_code & 0xFF)) + range.first_glyph);
}
