/*
 * Finds a code's glyph by arithmetic over two tables: is_assigned() rejects codes outside the
 * assigned runs, then glyph_number() counts cells from the start of the glyph range. The Shift-JIS
 * conversions use no table and do not check their input.
 */
#include "jis_x0208.h"

namespace jis {

// Runs may span rows (the kanji): every cell 21h-7Eh of the rows between
// first and last is then assigned.
const AssignedRun assigned_runs[] = {
    {0x2121, 0x217e}, {0x2221, 0x222e}, {0x223a, 0x2241}, {0x224a, 0x2250},
    {0x225c, 0x226a}, {0x2272, 0x2279}, {0x227e, 0x227e}, {0x2330, 0x2339},
    {0x2341, 0x235a}, {0x2361, 0x237a}, {0x2421, 0x2473}, {0x2521, 0x2576},
    {0x2621, 0x2638}, {0x2641, 0x2658}, {0x2721, 0x2741}, {0x2751, 0x2771},
    {0x2821, 0x2840}, {0x3021, 0x4f53}, {0x5021, 0x7426},
};
const int assigned_run_count = sizeof assigned_runs / sizeof assigned_runs[0];

namespace {

// First code of each glyph range and the glyph number of that code; within
// a range glyphs run on one per cell and 94 per row.
struct GlyphRange {
    std::uint16_t first;
    int glyph;
};
// Must stay in ascending order for the search in glyph_number(). A range may cover several runs:
// 2221h follows 217Eh directly, as glyph 94.
const GlyphRange glyph_ranges[] = {
    {0x2121, 0},   {0x223a, 108}, {0x224a, 116}, {0x225c, 123}, {0x2272, 138},
    {0x227e, 146}, {0x2330, 147}, {0x2341, 157}, {0x2361, 183}, {0x2421, 209},
    {0x2521, 292}, {0x2621, 378}, {0x2641, 402}, {0x2721, 426}, {0x2751, 459},
    {0x2821, 492}, {0x3021, 524}, {0x5021, 3489},
};
const int glyph_range_count = sizeof glyph_ranges / sizeof glyph_ranges[0];

}  // namespace

bool is_assigned(std::uint16_t code) {
    unsigned row = code >> 8, cell = code & 0xffu;
    // Needed for runs over several rows: 307Fh lies between 3021h and 4F53h as a number but is no
    // cell.
    if (cell < 0x21 || cell > 0x7e) return false;
    for (int i = 0; i < assigned_run_count; ++i) {
        const AssignedRun& r = assigned_runs[i];
        if (code < r.first || code > r.last) continue;
        if (row == (r.first >> 8u) && cell < (r.first & 0xffu)) continue;
        if (row == (r.last >> 8u) && cell > (r.last & 0xffu)) continue;
        return true;
    }
    return false;
}

int glyph_number(std::uint16_t code) {
    if (!is_assigned(code)) return -1;
    int i = glyph_range_count - 1;
    while (i > 0 && glyph_ranges[i].first > code) --i;
    const GlyphRange& r = glyph_ranges[i];
    // For 7425h: (74h - 50h) * 94 + 4 + 3489 = 6877. The next code, 7426h, gives 6878 and so -1.
    int g = (int(code >> 8) - int(r.first >> 8)) * 94 + (int(code & 0xff) - int(r.first & 0xff)) + r.glyph;
    return g < glyph_count ? g : -1;
}

std::uint16_t jis_to_sjis(std::uint16_t code) {
    unsigned j1 = code >> 8, j2 = code & 0xffu;
    unsigned s2;
    // Two JIS rows share a lead byte, the odd row taking the lower trail bytes. These must skip
    // 7Fh, so cell 60h becomes 80h.
    if (j1 & 1) {
        s2 = j2 + 0x1f;
        if (s2 >= 0x7f) s2 += 1;
    } else {
        s2 = j2 + 0x7e;
    }
    unsigned s1 = ((j1 - 0x21) >> 1) + 0x81;
    // Lead bytes jump from 9Fh to E0h: 7425h first gets AAh, then EAh, and ends as EAA3h.
    if (s1 >= 0xa0) s1 += 0x40;
    return static_cast<std::uint16_t>(s1 << 8 | s2);
}

std::uint16_t sjis_to_jis(std::uint16_t code) {
    unsigned s1 = code >> 8, s2 = code & 0xffu;
    unsigned r = s1 < 0xa0 ? s1 - 0x70 : s1 - 0xb0;
    // Closes the gap at 7Fh before the row is chosen. 82A0h has trail 9Fh here, which means the
    // even row, and becomes 2422h.
    if (s2 >= 0x80) s2 -= 1;
    r *= 2;
    if (s2 >= 0x9e)
        s2 -= 0x5e;
    else
        r -= 1;
    s2 -= 0x1f;
    return static_cast<std::uint16_t>((r & 0xffu) << 8 | (s2 & 0xffu));
}

}  // namespace jis
