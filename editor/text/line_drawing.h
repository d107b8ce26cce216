// Drawing a stretch of the document on a text row.
#pragma once

#include <cstdint>

// Draws the text bytes start .. end - 1 (one display line) on the given row
// with draw_text_row in the given mode.  A lone lead byte before the closing
// CR is shown as the geta mark, followed by the line-end mark, instead of
// being paired with the CR.
void draw_text_span(uint16_t start, uint16_t end, int16_t row, int16_t mode);

// Display line i on its row (i - top_line), whole-row mode.
void draw_display_line(int16_t line);
