// The test font: every glyph spells out the JIS code it stands for, framed by
// fixed rows and a check, so that a screen can be read back as text.
#include "support/harness.h"

#include <cstdint>

namespace {

// First code of each glyph range and the glyph number of that code.
struct GlyphRange {
    uint16_t first_code;
    int first_glyph;
};
// Sorted by glyph number, which the backward search in test_glyph_jis relies on. A range ends
// where the next one's glyph numbers begin: the first has 108 glyphs, 0x2121 to 0x217E and then
// 0x2221 to 0x222E.
constexpr GlyphRange glyph_ranges[] = {
    {0x2121, 0},    {0x223A, 108},  {0x224A, 116},  {0x225C, 123},  {0x2272, 138},
    {0x227E, 146},  {0x2330, 147},  {0x2341, 157},  {0x2361, 183},  {0x2421, 209},
    {0x2521, 292},  {0x2621, 378},  {0x2641, 402},  {0x2721, 426},  {0x2751, 459},
    {0x2821, 492},  {0x3021, 524},  {0x5021, 3489},
};
constexpr int range_count = sizeof glyph_ranges / sizeof glyph_ranges[0];

constexpr uint8_t top_row = 0x81;
constexpr uint8_t middle_row = 0x42;
constexpr uint8_t bottom_row = 0x18;
constexpr uint8_t check_salt = 0x5A;

}  // namespace

uint16_t test_glyph_jis(int glyph) {
    if (glyph < 0 || glyph > test_font_last_glyph) return 0;
    int r = range_count - 1;
    while (glyph_ranges[r].first_glyph > glyph) --r;
    int first_row = glyph_ranges[r].first_code >> 8;
    // Counted from cell 0x21 of the range's first row, so that a range can run over several rows
    // of 94. Glyph 100 has offset 100, which is one row and 6 cells on: 0x2227.
    int offset = (glyph_ranges[r].first_code & 0xFF) - 0x21 + glyph - glyph_ranges[r].first_glyph;
    return static_cast<uint16_t>((first_row + offset / 94) << 8 | (0x21 + offset % 94));
}

int test_glyph_code(const unsigned char rows[8]) {
    bool blank = true;
    for (int k = 0; k < 8; ++k) blank = blank && rows[k] == 0;
    // Zero means nothing is drawn. The font's own glyph for 0x2121 has ink and reads back as
    // 0x2121.
    if (blank) return 0;
    unsigned hi = rows[1], lo = rows[2];
    bool framed = rows[0] == top_row && rows[5] == middle_row && rows[7] == bottom_row;
    // Each code byte is stored again inverted, and row 6 ties the two together, so a cell that is
    // partly overdrawn or shifted gives -1 and not a wrong character.
    bool checked = rows[3] == (~hi & 0xFF) && rows[4] == (~lo & 0xFF) &&
                   rows[6] == ((hi ^ lo ^ check_salt) & 0xFF);
    bool in_range = hi >= 0x21 && hi <= 0x7E && lo >= 0x21 && lo <= 0x7E;
    if (!framed || !checked || !in_range) return -1;
    return static_cast<int>(hi << 8 | lo);
}

std::string test_font_bytes() {
    std::string font;
    font.reserve((test_font_last_glyph + 1) * 8);
    for (int k = 0; k <= test_font_last_glyph; ++k) {
        uint16_t code = test_glyph_jis(k);
        uint8_t hi = code >> 8, lo = code & 0xFF;
        const uint8_t rows[8] = {top_row,
                                 hi,
                                 lo,
                                 static_cast<uint8_t>(~hi),
                                 static_cast<uint8_t>(~lo),
                                 middle_row,
                                 static_cast<uint8_t>(hi ^ lo ^ check_salt),
                                 bottom_row};
        // Glyph k starts at byte 8 * k. Glyph 0, code 0x2121, is 81 21 21 DE DE 42 5A 18 in hex.
        font.append(reinterpret_cast<const char*>(rows), 8);
    }
    return font;
}
