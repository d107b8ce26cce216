// Placeholder until this file is written.
#include "display/text_rows.h"

void draw_text_row(const uint8_t*, int16_t, int16_t, int16_t) {}
void put_text_row(const uint8_t*, int16_t, int16_t) {}
void clear_row_from_cursor(int16_t) {}
