// The cursor bar, the movement keys and the window over the text.
#include "text/cursor.h"

#include "display/frame_buffer.h"
#include "text/line_drawing.h"
#include "text/text_buffer.h"

// The bar is one pixel wide; drawing with on 0 rubs it out only at the same x and y.
void draw_cursor_bar(int16_t x, int16_t y, int16_t on) {
    for (int16_t row = y; row < y + line_height; ++row) {
        set_pixel(static_cast<uint16_t>(x), static_cast<uint16_t>(row), static_cast<uint16_t>(on));
    }
    lcd_refresh();
}

// cursor_depth rests at 1 while the bar is drawn, and a hide takes 1 off. With one hide inside
// another it goes 1, 0, -1; the inner show then finds before at 0, leaves the depth at 1 and draws
// nothing, and the outer show finds before at 2, puts the depth back to 1 and draws.
void show_cursor() {
    ViewStateRecord& v = ViewState;
    int16_t before = static_cast<int16_t>(v.cursor_depth + 1);
    v.cursor_depth = static_cast<int16_t>(v.cursor_depth + 2);
    if (before < 1) return;   // an enclosing hide is still pending
    v.cursor_shown = 1;
    v.cursor_depth = 1;
    place_cursor();
    draw_cursor_bar(static_cast<int16_t>(left_margin + v.cursor_x - 1), v.cursor_y, 1);
}

// Erases at the stored cursor_x and cursor_y, so it has to run before place_cursor works out a new
// position, or the old bar stays on the display.
void hide_cursor() {
    ViewStateRecord& v = ViewState;
    if (v.cursor_shown == 0) return;   // never drawn yet
    v.cursor_depth = static_cast<int16_t>(v.cursor_depth - 1);
    if (v.cursor_depth == 0) {
        draw_cursor_bar(static_cast<int16_t>(left_margin + v.cursor_x - 1), v.cursor_y, 0);
    }
}

// On the last line of the text line_chars is one more than the characters there, so a step from
// the closing CR does not wrap, and place_cursor puts the column back on the CR.
void step_right() {
    ViewStateRecord& v = ViewState;
    layout_through(static_cast<int16_t>(v.cursor_line + 1));
    v.cursor_col = static_cast<int16_t>(v.cursor_col + 1);
    if (v.cursor_col >= LineTable.line_chars[v.cursor_line]) {
        v.cursor_col = 0;
        cursor_down();
    }
    place_cursor();
}

void step_left() {
    ViewStateRecord& v = ViewState;
    if (v.cursor_byte == 0) return;
    v.cursor_col = static_cast<int16_t>(v.cursor_col - 1);
    if (v.cursor_col < 0) {
        cursor_up();
        // The last character of the line above: a line of a, b and CR has line_chars 3, so the
        // column becomes 2, the CR.
        v.cursor_col = static_cast<int16_t>(LineTable.line_chars[v.cursor_line] - 1);
    }
    place_cursor();
}

void cursor_right() {
    hide_cursor();
    step_right();
    show_cursor();
}

void cursor_left() {
    hide_cursor();
    step_left();
    show_cursor();
}

// Keeps the column; locate_cursor cuts it down when the line above is shorter.
void cursor_up() {
    ViewStateRecord& v = ViewState;
    hide_cursor();
    if (v.cursor_line > 0) {
        v.cursor_line = static_cast<int16_t>(v.cursor_line - 1);
        if (v.cursor_line < v.top_line) {
            // One row down in the frame buffer; only the new top row is drawn.
            scroll_text_area(0);
            v.top_line = static_cast<int16_t>(v.top_line - 1);
            draw_display_line(v.top_line);
        }
    }
    show_cursor();
}

void cursor_down() {
    ViewStateRecord& v = ViewState;
    // line_count covers only the lines laid out so far, so the test below needs this first. The
    // extra line gives draw_display_line the place where the new bottom row's text ends.
    layout_through(static_cast<int16_t>(v.top_line + text_rows + 1));
    hide_cursor();
    if (v.cursor_line < LineTable.line_count - 1) {
        v.cursor_line = static_cast<int16_t>(v.cursor_line + 1);
        if (v.cursor_line >= v.top_line + text_rows) {
            scroll_text_area(1);
            v.top_line = static_cast<int16_t>(v.top_line + 1);
            draw_display_line(static_cast<int16_t>(v.top_line + text_rows - 1));
        }
    }
    show_cursor();
}

void page_up() {
    ViewStateRecord& v = ViewState;
    int16_t row = static_cast<int16_t>(v.cursor_line - v.top_line);
    hide_cursor();
    if (v.top_line > 0) {
        v.top_line = static_cast<int16_t>(v.top_line - text_rows);
        if (v.top_line < 0) v.top_line = 0;
        v.cursor_line = static_cast<int16_t>(v.top_line + row);
        if (v.cursor_line < 0) v.cursor_line = 0;
        redraw_window(redraw_all);
    }
    show_cursor();
}

void page_down() {
    ViewStateRecord& v = ViewState;
    int16_t row = static_cast<int16_t>(v.cursor_line - v.top_line);
    layout_through(static_cast<int16_t>(v.top_line + 3 * text_rows));
    hide_cursor();
    // Negative when the text has fewer lines than the window; then nothing moves.
    int16_t highest_top = static_cast<int16_t>(LineTable.line_count - text_rows);
    if (v.top_line < highest_top) {
        v.top_line = static_cast<int16_t>(v.top_line + text_rows);
        if (v.top_line > highest_top) v.top_line = highest_top;
        v.cursor_line = static_cast<int16_t>(v.top_line + row);
        if (v.cursor_line > LineTable.line_count - 1) {
            v.cursor_line = static_cast<int16_t>(LineTable.line_count - 1);
        }
        redraw_window(redraw_all);
    }
    show_cursor();
}

void line_home() {
    hide_cursor();
    ViewState.cursor_col = 0;
    show_cursor();
}

void line_end() {
    hide_cursor();
    // One past the last character; locate_cursor brings it back onto the CR when the line has one.
    ViewState.cursor_col = LineTable.line_chars[ViewState.cursor_line];
    show_cursor();
}

void text_start() {
    hide_cursor();
    ViewState.cursor_line = 0;
    ViewState.cursor_col = 0;
    ViewState.top_line = 0;
    redraw_window(redraw_all);
    show_cursor();
}

void text_end() {
    ViewStateRecord& v = ViewState;
    hide_cursor();
    // Without this line_count could stop short of the last line.
    layout_through(max_line);
    v.cursor_line = static_cast<int16_t>(LineTable.line_count - 1);
    v.top_line = static_cast<int16_t>(v.cursor_line - text_rows + 1);
    if (v.top_line < 0) v.top_line = 0;
    redraw_window(redraw_all);
    v.cursor_col = LineTable.line_chars[v.cursor_line];
    show_cursor();
}

// The mode spares only lines of the text; rows below the last line are cleared in every mode.
void redraw_window(int16_t mode) {
    ViewStateRecord& v = ViewState;
    int16_t first = v.top_line;
    int16_t end = static_cast<int16_t>(v.top_line + text_rows);
    layout_through(static_cast<int16_t>(end + 1));
    if (LineTable.line_count < end) end = LineTable.line_count;
    hide_cursor();
    for (int16_t i = first; i < end; ++i) {
        bool draw = mode == redraw_all ||
                    (mode == redraw_from_cursor && i >= v.cursor_line) ||
                    (mode == redraw_from_above && i >= v.cursor_line - 1);
        if (draw) draw_display_line(i);
    }
    // Rows below the last line of the text.
    for (int16_t row = static_cast<int16_t>(end - v.top_line); row < text_rows; ++row) {
        clear_text_row(row);
    }
    show_cursor();
}
