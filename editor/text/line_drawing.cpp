// Hands display lines to the row drawer.
#include "text/line_drawing.h"

#include "display/font.h"
#include "display/text_rows.h"
#include "text/text_buffer.h"

namespace {
constexpr uint16_t geta_mark = 0x222E;   // 〓, shown for a byte that has no character
constexpr uint8_t cr = 0x0D;
constexpr uint8_t tab = 0x09;

// The drawer's pass-over rule: in cursor mode the cells left of the cursor's
// cell (all but the one just before it) keep their pixels.
bool passed_over(int16_t x, int16_t row, int16_t mode) {
    if (mode != cursor_mode || row != ViewState.cursor_line - ViewState.top_line) return false;
    return ViewState.cursor_x >= x + full_advance;
}

void draw_cell(uint16_t code, int16_t x, int16_t row, int16_t mode) {
    if (!passed_over(x, row, mode)) {
        draw_glyph(code, x, static_cast<int16_t>(text_top + row * line_height));
    }
}
}  // namespace

void draw_text_span(uint16_t start, uint16_t end, int16_t row, int16_t mode) {
    const uint8_t* text = TextBuffer.text;
    // A lone lead byte can only be the one just before the text's closing
    // CR: a span that does not hold that one is drawn whole, unsearched.
    const uint16_t length = TextBuffer.text_length;
    const bool may_hold_lone_lead = length >= 3 && start <= length - 3 && length - 3 < end;
    if (!may_hold_lone_lead || !is_lone_lead(static_cast<uint16_t>(length - 3))) {
        draw_text_row(text + start, static_cast<int16_t>(end - start), row, mode);
        return;
    }
    // Find the lone lead byte among this line's characters, and its cell.
    int16_t x = 0;
    uint16_t p = start;
    while (p < end && text[p] != cr && !is_lone_lead(p)) {
        if (text[p] == tab) {
            x = static_cast<int16_t>((x / tab_width + 1) * tab_width);
        } else {
            x += full_advance;
        }
        p += char_bytes_at(p);
    }
    if (p >= end || !is_lone_lead(p)) {
        draw_text_row(text + start, static_cast<int16_t>(end - start), row, mode);
        return;
    }
    // The drawer would take the closing CR as the lead byte's partner: stop it
    // before the lone byte and draw the rest here.
    draw_text_row(text + start, static_cast<int16_t>(p - start), row, mode);
    int16_t cell = static_cast<int16_t>(left_margin + x);
    draw_cell(geta_mark, cell, row, mode);
    if (p + 1 < end) draw_cell(line_end_mark, static_cast<int16_t>(cell + full_advance), row, mode);
}

void draw_display_line(int16_t line) {
    draw_text_span(LineTable.line_start[line], LineTable.line_start[line + 1],
                   static_cast<int16_t>(line - ViewState.top_line), whole_row_mode);
}
