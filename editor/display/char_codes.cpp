// The lead-byte test and the conversions between Shift-JIS and JIS X 0208.
#include "display/char_codes.h"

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
