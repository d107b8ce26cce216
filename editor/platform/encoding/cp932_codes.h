// Windows' Shift-JIS (code page 932) and Unicode, one character at a time:
// JIS X 0208, NEC row 13, the NEC-selected and IBM kanji and the user area.
#pragma once

#include <cstdint>

constexpr int cp932_lead_count = 60;    // lead bytes 81h-9Fh and E0h-FCh
constexpr int cp932_trail_count = 189;  // trail bytes 40h-FCh (7Fh is none)
// The code point of each pair, 0 for none; lead-major.  Written at build
// time by mkcodepage.
extern const uint16_t Cp932DoubleByte[cp932_lead_count * cp932_trail_count];

// The code point of a single byte (below 100h) or of a lead byte x 256 +
// trail byte; -1 when the code stands for no character (80h, A0h, FDh-FFh,
// an unassigned pair, a lead byte without its trail).
int32_t cp932_to_unicode(uint16_t code);

// Each code point of the BMP's Shift-JIS pair + 1, 0 for none; made from
// the table on first use.
const uint16_t* cp932_pairs_by_code_point();

// The Shift-JIS code of a code point (a byte below 100h or a pair); -1 when
// there is none.  Where several pairs stand for one code point, the one
// Windows writes: JIS X 0208 before NEC row 13, the IBM kanji (FAh-FCh)
// before their NEC-selected copies (EDh-EEh).  Inline: a document's
// conversion looks up each of its characters.
inline int32_t unicode_to_cp932(uint32_t code_point) {
    if (code_point < 0x80) return static_cast<int32_t>(code_point);
    if (code_point >= 0xFF61 && code_point <= 0xFF9F) return static_cast<int32_t>(0xA1 + (code_point - 0xFF61));
    if (code_point > 0xFFFF) return -1;
    const uint16_t c = cp932_pairs_by_code_point()[code_point];
    return c != 0 ? c - 1 : -1;
}

// Whether b starts a pair.
inline bool cp932_lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
