// Shift-JIS, JIS X 0208 and full-width conversions.
#pragma once

#include <cstdint>

#include "display/single_byte_jis.h"   // SingleByteJis: the code each single byte is drawn with

// 88 single bytes and a terminating 0: entry i stands for Shift-JIS 8140h + i.
extern const uint8_t HalfToFullSymbols[89];

// 1 or 0; only the low 8 bits count.  Inline: every character drawn or
// laid out asks it.
constexpr uint16_t is_sjis_lead(uint16_t byte) {
    const uint8_t b = byte & 0xFF;
    return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 1 : 0;
}
// Inline: every double-byte character drawn asks it.  Single-byte values
// come through here too (widened bytes); they give codes below 2121h, which
// have no glyph.
inline uint16_t sjis_to_jis(uint16_t sjis) {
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
uint16_t jis_to_sjis(uint16_t jis);
uint16_t to_full_width(uint16_t byte);     // >= 100h, or the byte unchanged
