// The codes JIS X 0208 assigns a character: the stretches the font's glyph
// ranges serve, without the unassigned cells that follow each of them.
#include "display/font.h"

namespace {

struct Stretch {
    uint16_t first, last;
};

// Within a stretch only cells 21h-7Eh count; the kanji stretches span
// whole rows.
constexpr Stretch assigned[] = {
    {0x2121, 0x217E}, {0x2221, 0x222E}, {0x223A, 0x2241}, {0x224A, 0x2250}, {0x225C, 0x226A},
    {0x2272, 0x2279}, {0x227E, 0x227E}, {0x2330, 0x2339}, {0x2341, 0x235A}, {0x2361, 0x237A},
    {0x2421, 0x2473}, {0x2521, 0x2576}, {0x2621, 0x2638}, {0x2641, 0x2658}, {0x2721, 0x2741},
    {0x2751, 0x2771}, {0x2821, 0x2840}, {0x3021, 0x4F53}, {0x5021, 0x7426},
};

constexpr int stretch_count = static_cast<int>(sizeof assigned / sizeof assigned[0]);

// For each JIS row byte, the first stretch that ends at or after the row's
// first code: the only ones a code of that row can lie in follow it.
struct RowStretches {
    uint8_t first[128];
};

constexpr RowStretches make_row_stretches() {
    RowStretches t = {};
    for (int f = 0; f < 128; ++f) {
        int i = 0;
        while (i < stretch_count && assigned[i].last < (f << 8)) ++i;
        t.first[f] = static_cast<uint8_t>(i);
    }
    return t;
}

constexpr RowStretches row_stretches = make_row_stretches();

}  // namespace

bool shows_unassigned_mark(uint16_t jis) {
    int f = jis >> 8;
    int s = jis & 0xFF;
    if (f < 0x21 || s < 0x21 || s > 0x7E) return false;
    // The stretches are in order and apart.
    int i = f < 128 ? row_stretches.first[f] : stretch_count;
    for (; i < stretch_count && assigned[i].first <= jis; ++i)
        if (jis <= assigned[i].last) return false;
    return true;
}
