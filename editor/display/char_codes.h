// Shift-JIS, JIS X 0208 and full-width conversions.
#pragma once

#include <cstdint>

// 88 single bytes and a terminating 0: entry i stands for Shift-JIS 8140h + i.
extern const uint8_t HalfToFullSymbols[89];

// 1 or 0; only the low 8 bits count.  Inline: every character drawn or
// laid out asks it.
inline uint16_t is_sjis_lead(uint16_t byte) {
    const uint8_t b = byte & 0xFF;
    return ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) ? 1 : 0;
}
uint16_t sjis_to_jis(uint16_t sjis);
uint16_t jis_to_sjis(uint16_t jis);
uint16_t to_full_width(uint16_t byte);     // >= 100h, or the byte unchanged
// The JIS code each single byte is drawn with: its full-width form's.
extern const uint16_t SingleByteJis[256];
