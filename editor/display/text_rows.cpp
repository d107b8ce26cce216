// Drawing a run of Shift-JIS bytes on one text row.  Every character takes a
// full-width cell of full_advance pixels; a CR shows the line-end mark and
// ends the row; a TAB jumps to the next tab stop.
#include "display/text_rows.h"

#include "display/char_codes.h"
#include "display/font.h"
#include "display/frame_buffer.h"
#include "text/text_buffer.h"

namespace {

constexpr uint8_t cr = 0x0D;
constexpr uint8_t tab = 0x09;

int cursor_text_row() { return ViewState.cursor_line - ViewState.top_line; }

void draw_cell(uint16_t jis, int x, int y) {
    // The pen may run past the right edge on a long message; draw_glyph cuts
    // the glyph at the screen's edge, and cells beyond it are skipped.
    if (x < screen_width) draw_glyph(jis, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

// Draws the characters of text on row; in cursor mode on the cursor's row,
// the characters that lie wholly left of the cursor's cell are passed over.
// True when the text ended at a CR.
bool draw_characters(const uint8_t* text, int count, int16_t row, int pass_over_limit) {
    int x = left_margin;
    int y = text_top + row * line_height;
    const uint8_t* p = text;
    while (count > 0) {
        uint8_t c = *p++;
        bool passed_over = pass_over_limit >= x + full_advance;
        if (c == cr) {
            if (!passed_over) draw_cell(line_end_mark, x, y);
            return true;
        }
        if (is_sjis_lead(c)) {
            --count;
            // The partner is taken even when it lies just past count.
            uint16_t code = sjis_to_jis(static_cast<uint16_t>(c << 8 | *p++));
            if (!passed_over) draw_cell(code, x, y);
            x += full_advance;
        } else if (c == tab) {
            x = left_margin +
                (static_cast<unsigned>(x - left_margin) / tab_width + 1) * tab_width;
        } else {
            const uint16_t code = SingleByteJis[c];
            if (!passed_over) draw_cell(code, x, y);
            x += full_advance;
        }
        --count;
    }
    return false;
}

}  // namespace

void draw_text_row(const uint8_t* text, int16_t count, int16_t row, int16_t mode) {
    bool on_cursor_row = row == cursor_text_row();
    if (mode == cursor_mode && on_cursor_row)
        clear_row_from_cursor(row);
    else
        clear_text_row(row);
    // With mode 0 the limit is 0 and nothing is passed over.
    int pass_over_limit = on_cursor_row ? mode * ViewState.cursor_x : -1;
    if (draw_characters(text, count, row, pass_over_limit)) return;   // no copy after a CR
    lcd_refresh();
}

void put_text_row(const uint8_t* text, int16_t count, int16_t row) {
    draw_characters(text, count, row, -1);
}

void clear_row_from_cursor(int16_t row) {
    uint16_t c = static_cast<uint16_t>(left_margin + ViewState.cursor_x) / 8;
    clear_row_span(row, static_cast<int16_t>(c), static_cast<int16_t>(frame_stride - c));
}
