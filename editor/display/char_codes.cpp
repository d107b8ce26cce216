// Placeholder until this file is written.
#include "display/char_codes.h"

const uint8_t HalfToFullSymbols[89] = {0};
uint16_t is_sjis_lead(uint16_t) { return 0; }
uint16_t sjis_to_jis(uint16_t c) { return c; }
uint16_t jis_to_sjis(uint16_t c) { return c; }
uint16_t to_full_width(uint16_t c) { return c; }
