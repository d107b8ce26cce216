// The characters of the editor's font, in glyph order: each glyph's JIS X
// 0208 code and the Unicode character it shows.  The table is written at
// build time by mkjistable from the font builder's own mapping.
#pragma once

#include <cstdint>

struct JisGlyphChar {
    uint16_t jis;      // row byte high
    uint16_t unicode;  // a BMP scalar value
};

constexpr int jis_glyph_count = 6878;
extern const JisGlyphChar jis_glyph_chars[jis_glyph_count];
