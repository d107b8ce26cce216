// Quadrant blocks, the frame, and the cell-by-cell update.
#include "platform/linux/terminal_screen.h"

#include <cstdio>

namespace {

constexpr int lcd_bytes_per_row = 30;

// The lowest bit of a byte is its leftmost pixel: x = 10, y = 1 reads bit 2 of byte 31.
int pixel(const uint8_t* lcd, int x, int y) { return (lcd[y * lcd_bytes_per_row + x / 8] >> (x % 8)) & 1; }

// Takes a column and row counted from 0, column first; the escape sequence counts from 1, row
// first, so column 4, row 2 becomes "3;5H".
void move_to(std::string& out, int col, int row) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
    out += buf;
}

}  // namespace

// Packs a 2 x 2 block into bits 0 to 3: top left, top right, bottom left, bottom right. Top left
// and bottom right set give 1 + 8 = 9, the index of the diagonal block U+259A in
// terminal_quadrant.
uint8_t terminal_cell_pixels(const uint8_t* lcd, int col, int row) {
    int x = 2 * col, y = 2 * row;
    return static_cast<uint8_t>(pixel(lcd, x, y) | pixel(lcd, x + 1, y) << 1 | pixel(lcd, x, y + 1) << 2 |
                                pixel(lcd, x + 1, y + 1) << 3);
}

const char* terminal_quadrant(uint8_t pixels) {
    static const char* const blocks[16] = {
        " ",            "\u2598", "\u259D", "\u2580", "\u2596", "\u258C", "\u259E", "\u259B",
        "\u2597",       "\u259A", "\u2590", "\u259C", "\u2584", "\u2599", "\u259F", "\u2588",
    };
    return blocks[pixels & 15];
}

std::string TerminalPainter::full(int cols, int rows, const uint8_t* lcd) {
    std::string out = "\x1b[0m\x1b[H\x1b[2J";
    // Set before the early return, so that changes() sends nothing until a later call of full()
    // finds enough room.
    fits_ = cols >= terminal_frame_cols && rows >= terminal_frame_rows;
    if (!fits_) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "mibr needs a terminal of at least %d x %d characters; this one is %d x %d.\r\n"
                      "Please make it larger.",
                      terminal_frame_cols, terminal_frame_rows, cols, rows);
        return out + buf;
    }
    left_ = (cols - terminal_frame_cols) / 2;
    top_ = (rows - terminal_frame_rows) / 2;
    std::string rule;
    for (int i = 0; i < terminal_lcd_cols; ++i) rule += "\u2500";
    move_to(out, left_, top_);
    out += "\u250C" + rule + "\u2510";
    for (int r = 0; r < terminal_lcd_rows; ++r) {
        move_to(out, left_, top_ + 1 + r);
        out += "\u2502";
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            // Recorded as it is drawn: changes() compares with this, so full() must come first.
            shown_[r][c] = terminal_cell_pixels(lcd, c, r);
            out += terminal_quadrant(shown_[r][c]);
        }
        out += "\u2502";
    }
    move_to(out, left_, top_ + 1 + terminal_lcd_rows);
    out += "\u2514" + rule + "\u2518";
    return out;
}

std::string TerminalPainter::changes(const uint8_t* lcd) {
    std::string out;
    if (!fits_) return out;
    for (int r = 0; r < terminal_lcd_rows; ++r) {
        int next = -1;  // the column the terminal's cursor stands at after the last write
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            uint8_t p = terminal_cell_pixels(lcd, c, r);
            if (p == shown_[r][c]) continue;
            // Writing a cell moves the cursor one column on, so a run needs one move: changed
            // cells 5, 6 and 9 take moves before 5 and 9 only.
            if (c != next) move_to(out, left_ + 1 + c, top_ + 1 + r);
            out += terminal_quadrant(p);
            shown_[r][c] = p;
            next = c + 1;
        }
    }
    return out;
}
