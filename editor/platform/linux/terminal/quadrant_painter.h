// The LCD drawn in a terminal: each character cell shows two by two
// pixels as a Unicode quadrant block, 120 x 32 cells inside a one-cell
// frame.  Kept apart from the terminal itself so the drawing can be
// checked as text.
#pragma once

#include <cstdint>
#include <string>

#include "platform/linux/terminal/cursor_path.h"
#include "platform/linux/terminal/terminal_caps.h"

constexpr int terminal_lcd_cols = 120;
constexpr int terminal_lcd_rows = 32;
constexpr int terminal_frame_cols = terminal_lcd_cols + 2;
constexpr int terminal_frame_rows = terminal_lcd_rows + 2;

// The four pixels of cell (col, row) of the LCD controller's memory (bit 0
// of a byte is its leftmost pixel): bit 0 upper left, bit 1 upper right,
// bit 2 lower left, bit 3 lower right.
uint8_t terminal_cell_pixels(const uint8_t* lcd_bytes, int col, int row);
// The quadrant block (UTF-8) that shows those four pixels; a space for none.
const char* terminal_quadrant(uint8_t pixels);

// The bytes of the quadrant block for those pixels: 1 for the space, 3
// for the others.
int terminal_quadrant_bytes(uint8_t pixels);

// Brings a terminal up to date with the LCD, keeping what each cell shows
// so that only changed cells are written again.  Between two changed cells
// it takes the shortest way the terminal's cursor can go: an absolute
// move, a relative one (line feeds, backspaces, ECMA-48 cursor moves), or
// writing the unchanged cells in between once more (cursor_path.h).
class QuadrantPainter {
public:
    QuadrantPainter() { choose_moves(); }
    // caps must outlive the painter; a capability it lacks is ECMA-48's.
    void use_caps(const TerminalCaps* caps) {
        caps_ = caps;
        choose_moves();
    }
    // Everything for a terminal of cols x rows: the screen cleared, then
    // the frame and every cell, centred; or, when the terminal is smaller
    // than the frame, a plain request for a larger one.
    std::string full(int cols, int rows, const uint8_t* lcd_bytes);
    // The cells that changed since the last call; nothing while the
    // terminal is too small.
    std::string changes(const uint8_t* lcd_bytes);
    // Whether a line feed only moves the cursor down (the terminal's
    // output processing does not add a carriage return); false at first.
    void set_plain_line_feed(bool plain) {
        plain_lf_ = plain;
        choose_moves();
    }
    // Something else wrote to the terminal: the cursor's place is unknown.
    void forget_cursor() { cursor_.forget(); }
    bool fits() const { return fits_; }
    // Where the frame's upper-left corner is, 0-based.
    int frame_left() const { return left_; }
    int frame_top() const { return top_; }

private:
    // The moves the cursor may take, from caps_ and plain_lf_.
    void choose_moves();
    // The shortest way from the cursor to terminal cell (col, row), 0-based.
    std::string way_to(int col, int row) const;
    // The cells from column from to column to of terminal row row written
    // again (CursorMoves::Rewrite).
    bool again(int row, int from, int to, size_t limit, std::string& out) const;
    const TerminalCaps* caps_ = nullptr;
    bool fits_ = false;
    bool plain_lf_ = false;
    CursorMoves moves_;
    CursorPlace cursor_;
    int left_ = 0;
    int top_ = 0;
    uint8_t shown_[terminal_lcd_rows][terminal_lcd_cols] = {};
};
