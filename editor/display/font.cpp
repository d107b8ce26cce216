// Placeholder until this file is written.
#include "display/font.h"

const GlyphRange GlyphRangeTable[glyph_range_count] = {};
uint8_t* RamFont = nullptr;
FILE* FontFile = nullptr;
uint8_t GlyphBuffer[8];
int32_t open_font() { return 0; }
void close_font() {}
int16_t glyph_index(uint16_t) { return -1; }
void draw_glyph(uint16_t, int16_t, int16_t) {}
