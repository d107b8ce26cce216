// The LCD shown as text in a terminal: each of the 7 x 26 cells read back
// from the LCD (lcd_text.h) is printed as its character in two terminal
// columns, inside a frame of plain ASCII, so the picture needs 54 x 9
// characters.  The terminal's own cursor stands on the cell of the cursor
// bar.  Only changed cells are sent, each along the cheapest way the
// terminal's cursor can go; a window scrolled by one row is scrolled in the
// terminal too (in a scroll region, or a row deleted and one inserted),
// when that is shorter.  Characters of ambiguous East Asian width (¶, Greek, box
// drawing ...) may take one column or two: every cell is placed at its own
// column whichever it is, so nothing after them shifts.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/linux/terminal/cursor_path.h"
#include "platform/linux/terminal/terminal_caps.h"
#include "platform/screen/lcd_text.h"

constexpr int text_frame_cols = 2 * lcd_text_cols + 2;  // 54
constexpr int text_frame_rows = lcd_text_rows + 2;      // 9

// The mark that stands in the frame's right side of a row whose text goes
// on past the 26th cell (a long composition on the status row).
constexpr char text_continued_mark = '>';

// Whether every terminal draws u two columns wide (kana, kanji, full-width
// forms); false for characters of ambiguous or narrow width.
bool surely_wide(uint32_t u);

class TextPainter {
public:
    // caps must outlive the painter.
    explicit TextPainter(const TerminalCaps& caps) : caps_(&caps) {}
    // Everything for a terminal of cols x rows: the screen cleared, the
    // frame and every cell, centred, and the cursor; or, when the terminal
    // is smaller than the frame, a message naming the size needed.
    std::string full(int cols, int rows, const LcdText& text);
    // What changed since the last call; nothing while the terminal is too
    // small.  whole_row: a row (0-6) that is written again whole, from its
    // first cell to its last, when any of its cells changed (-1: none), so
    // that a screen reader speaks a changed candidate whole, not the one
    // character that differs.
    std::string changes(const LcdText& text, int whole_row = -1);
    bool fits() const { return fits_; }
    int frame_left() const { return left_; }
    int frame_top() const { return top_; }

private:
    // The moves the painter lets the cursor take on a terminal with caps.
    static CursorMoves moves(const TerminalCaps& caps);
    // The cheapest way from the cursor to (row, col).
    std::string way_to(int row, int col) const;
    // The cells from column from to column to of terminal row row written
    // again (CursorMoves::Rewrite).
    bool again(int row, int from, int to, size_t limit, std::string& out) const;
    void go(std::string& out, int row, int col);
    void put_cell(std::string& out, int r, int c, uint32_t u);
    void put_side(std::string& out, int r, int col, char side);
    // Whether the terminal can scroll the window by one row (-1: its rows
    // move up, 1: down), and the window so scrolled, in a scroll region or
    // by deleting and inserting a row; p becomes the painter after it.
    bool can_scroll(int direction) const;
    std::string scrolled(int direction, TextPainter& p) const;
    // Gives up (returning what it wrote so far) once it has written more
    // than give_up bytes.
    std::string diff(const LcdText& text, int whole_row = -1, size_t give_up = static_cast<size_t>(-1));
    // The cells of row r from the first to the last that shows or showed ink.
    void put_row_whole(std::string& out, const LcdText& text, int r);

    const TerminalCaps* caps_;
    bool fits_ = false;
    int cols_ = 0, rows_ = 0, left_ = 0, top_ = 0;
    uint32_t shown_[lcd_text_rows][lcd_text_cols] = {};
    bool left_side_shown_[lcd_text_rows] = {};
    char right_side_shown_[lcd_text_rows] = {};  // 0: not on the screen
    bool cursor_visible_ = true;
    CursorMoves moves_;  // from caps_, when the picture is drawn whole
    CursorPlace at_;
    // The ways found where no cell in between could be written again, by
    // the cursor's place and the goal: they depend on moves_ alone, so a
    // copy of the painter shares them until it draws whole.
    struct KeptWay {
        bool valid = false;
        CursorPlace from;
        int row = 0, col = 0;
        std::string way;
    };
    static constexpr unsigned kept_way_room = 256;
    std::shared_ptr<std::array<KeptWay, kept_way_room>> kept_ways_;
};
