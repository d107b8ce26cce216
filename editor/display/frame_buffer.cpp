// Drawing into the screen image: blanking parts of text rows (set_pixel is
// inline in the header), moving the text area by one row.  None of these
// touches the LCD.
//
// Arguments outside the screen are ignored (or cut at the screen's edge)
// rather than written past the image.
#include "display/frame_buffer.h"

#include <cstring>

namespace {

constexpr int16_t frame_text_rows = 7;        // rows 0-5 and the status row
constexpr int16_t pixel_rows_per_text_row = 9;

bool is_text_row(int16_t row) { return row >= 0 && row < frame_text_rows; }

}  // namespace

void clear_row_span(int16_t row, int16_t column, int16_t count) {
    if (!is_text_row(row) || column < 0 || column >= frame_stride || count <= 0) return;
    if (count > frame_stride - column) count = frame_stride - column;
    for (int p = 0; p < pixel_rows_per_text_row; ++p)
        memset(FrameBuffer + text_row_bytes * row + frame_stride * p + column, 0, count);
}

void clear_text_row(int16_t row) {
    if (!is_text_row(row)) return;
    memset(FrameBuffer + text_row_bytes * row, 0, text_row_bytes);
}

void scroll_text_area(int16_t direction) {
    // Rows 0-4 and rows 1-5: five text rows of the six in the text area.
    constexpr size_t moved = 5 * text_row_bytes;
    if (direction == 0) {
        memmove(FrameBuffer + text_row_bytes, FrameBuffer, moved);
        clear_text_row(6);
        clear_text_row(0);
    } else if (direction == 1) {
        memmove(FrameBuffer, FrameBuffer + text_row_bytes, moved);
    }
}
