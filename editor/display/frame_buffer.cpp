// Placeholder until this file is written.
#include "display/frame_buffer.h"

void lcd_refresh() {}
void set_pixel(uint16_t, uint16_t, uint16_t) {}
void clear_row_span(int16_t, int16_t, int16_t) {}
void clear_text_row(int16_t) {}
void scroll_text_area(int16_t) {}
