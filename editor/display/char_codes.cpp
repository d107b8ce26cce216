// The lead-byte test and the conversions between Shift-JIS and JIS X 0208.
#include "display/char_codes.h"

// Single-byte values come through here too (the row drawers pass every
// widened byte); they give codes below 2121h, which have no glyph.
uint16_t sjis_to_jis(uint16_t sjis) {
    int s1 = sjis >> 8;
    int s2 = sjis & 0xFF;
    if (s1 >= 0xF0) return sjis;
    int r = s1 < 0xA0 ? s1 - 0x70 : s1 - 0xB0;
    if (s2 >= 0x80) s2 -= 1;
    r *= 2;
    if (s2 >= 0x9E)
        s2 -= 0x5E;
    else
        r -= 1;
    s2 -= 0x1F;
    return static_cast<uint16_t>(((r & 0xFF) << 8) | (s2 & 0xFF));
}

uint16_t jis_to_sjis(uint16_t jis) {
    uint16_t j1 = jis >> 8;
    uint16_t j2 = jis & 0xFF;
    uint16_t s2;
    if (j1 & 1) {
        s2 = static_cast<uint16_t>(j2 + 0x1F);
        if (s2 >= 0x7F) s2 += 1;   // trail byte 7Fh is skipped
    } else {
        s2 = static_cast<uint16_t>(j2 + 0x7E);
    }
    uint16_t s1 = static_cast<uint16_t>((static_cast<uint16_t>(j1 - 0x21) >> 1) + 0x81);
    if (s1 >= 0xA0) s1 += 0x40;
    return static_cast<uint16_t>(s1 * 256 + s2);
}
