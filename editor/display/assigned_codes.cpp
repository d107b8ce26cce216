// The codes JIS X 0208 assigns a character: the stretches the font's glyph
// ranges serve, without the unassigned cells that follow each of them.
#include "display/font.h"

namespace {

struct Stretch {
    uint16_t first, last;
};

// Within a stretch only cells 21h-7Eh count; the kanji stretches span
// whole rows.
const Stretch assigned[] = {
    {0x2121, 0x217E}, {0x2221, 0x222E}, {0x223A, 0x2241}, {0x224A, 0x2250}, {0x225C, 0x226A},
    {0x2272, 0x2279}, {0x227E, 0x227E}, {0x2330, 0x2339}, {0x2341, 0x235A}, {0x2361, 0x237A},
    {0x2421, 0x2473}, {0x2521, 0x2576}, {0x2621, 0x2638}, {0x2641, 0x2658}, {0x2721, 0x2741},
    {0x2751, 0x2771}, {0x2821, 0x2840}, {0x3021, 0x4F53}, {0x5021, 0x7426},
};

}  // namespace

bool shows_unassigned_mark(uint16_t jis) {
    int f = jis >> 8;
    int s = jis & 0xFF;
    if (f < 0x21 || s < 0x21 || s > 0x7E) return false;
    // The stretches are in order and apart: only the last one that begins
    // at or before the code can hold it.
    int lo = 0;
    int hi = static_cast<int>(sizeof assigned / sizeof assigned[0]);
    while (hi - lo > 1) {
        int mid = (lo + hi) / 2;
        if (assigned[mid].first <= jis) lo = mid;
        else hi = mid;
    }
    return !(jis >= assigned[lo].first && jis <= assigned[lo].last);
}
