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

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/terminal/cursor_path.h"
#include "platform/linux/terminal/terminal_caps.h"
#include "platform/screen/lcd_text.h"

constexpr int text_frame_cols = 2 * lcd_text_cols + 2;  // 54
constexpr int text_frame_rows = lcd_text_rows + 2;      // 9

// The mark that stands in the frame's right side of a row whose text goes
// on past the 26th cell (a long composition on the status row).
constexpr char text_continued_mark = '>';

// Whether every terminal draws u two columns wide (kana, kanji, full-width
// forms); false for characters of ambiguous or narrow width.  Kana and
// kanji, which most cells hold, are asked about first.
inline bool surely_wide(uint32_t u) {
    return (u >= 0x3041 && u <= 0x33FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF01 && u <= 0xFF60) ||
           (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) || (u >= 0x3400 && u <= 0x4DBF) ||
           (u >= 0xA000 && u <= 0xA4CF) || (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) ||
           (u >= 0xFE30 && u <= 0xFE4F) || (u >= 0xFFE0 && u <= 0xFFE6);
}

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
    // character that differs.  The bytes stay valid until the next call.
    const std::string& changes(const LcdText& text, int whole_row = -1);
    bool fits() const { return fits_; }
    int frame_left() const { return left_; }
    int frame_top() const { return top_; }

private:
    // The bytes of one frame's update, appended without allocating once
    // the buffer has grown to a frame's size.
    class Bytes {
    public:
        Bytes() : data_(512) {}
        void clear() { size_ = 0; }
        size_t size() const { return size_; }
        const char* data() const { return data_.data(); }
        void cut(size_t size) { size_ = size; }
        void add(const char* s, size_t n) {
            if (n == 0) return;
            if (size_ + n > data_.size()) data_.resize(2 * (size_ + n) + 256);
            std::memcpy(data_.data() + size_, s, n);
            size_ += n;
        }
        void add(const std::string& s) { add(s.data(), s.size()); }
        void add(char c) { add(&c, 1); }
        // Kana, kanji and the full-width forms, three bytes each, are
        // written here; the rest through encode_utf8.
        void add_utf8(uint32_t u) {
            if (u < 0x800 || u > 0xFFFF || (u >= 0xD800 && u <= 0xDFFF) || size_ + 3 > data_.size()) {
                add_other_utf8(u);
                return;
            }
            char* p = data_.data() + size_;
            p[0] = static_cast<char>(0xE0 | u >> 12);
            p[1] = static_cast<char>(0x80 | (u >> 6 & 0x3F));
            p[2] = static_cast<char>(0x80 | (u & 0x3F));
            size_ += 3;
        }
        void add_other_utf8(uint32_t u);

    private:
        std::vector<char> data_;
        size_t size_ = 0;
    };
    // What the terminal shows, as far as the painter knows; copied when a
    // scroll is weighed against writing the rows again.
    struct Shown {
        uint32_t cells[lcd_text_rows][lcd_text_cols];
        bool left_side[lcd_text_rows];
        char right_side[lcd_text_rows];  // 0: not on the screen
        bool cursor_visible = true;
        CursorPlace at;
    };
    // A way found once, by the cursor's place and the goal: it depends on
    // moves_ alone.  Where the cells in between could be written again
    // instead of the move along the row (after `vertical`), that is tried
    // each time, since it depends on what they show.
    struct KeptWay {
        bool valid = false;
        bool built = false;  // way holds the bytes, else only their size is known
        bool rewrite = false;
        CursorPlace from;
        int row = 0, col = 0;
        uint8_t way_size = 0, vertical_size = 0;
        char way[30];
        char vertical[30];
    };
    static constexpr unsigned kept_way_room = 1024;

    // The moves the painter lets the cursor take on a terminal with caps.
    static CursorMoves moves(const TerminalCaps& caps);
    // The cells from column from to column to of terminal row row written
    // again, into out, as long as they stay under limit bytes
    // (CursorMoves::Rewrite).
    bool again(int row, int from, int to, size_t limit, Bytes& out) const;
    // The cheapest way from the cursor to (row, col), appended to out.
    void go(Bytes& out, int row, int col);
    // Where the cursor already stands before the cell and the character
    // surely takes two columns (or the cell is blank), the cell is written
    // here; the rest in put_cell_placed.
    void put_cell(Bytes& out, int r, int c, uint32_t u) {
        CursorPlace& at = shown_.at;
        if (at.is(top_ + 1 + r, left_ + 1 + 2 * c)) {
            if (u == lcd_text_blank) {
                out.add("  ", 2);
            } else if (surely_wide(u)) {
                out.add_utf8(u);
            } else {
                put_cell_placed(out, r, c, u);
                return;
            }
            at.col += 2;
            shown_.cells[r][c] = u;
            return;
        }
        put_cell_placed(out, r, c, u);
    }
    void put_cell_placed(Bytes& out, int r, int c, uint32_t u);
    void put_side(Bytes& out, int r, int col, char side);
    // Whether the terminal can scroll the window by one row (-1: its rows
    // move up, 1: down), and the window so scrolled, in a scroll region or
    // by deleting and inserting a row; shown_ becomes what it shows after.
    bool can_scroll(int direction) const;
    void scrolled(int direction, Bytes& out);
    std::string scroll_way(int first, int last, bool up) const;
    // Gives up (with what it wrote so far) once it has written more than
    // give_up bytes.
    void diff(Bytes& out, const LcdText& text, int whole_row = -1, size_t give_up = static_cast<size_t>(-1));
    // The cells of row r from the first to the last that shows or showed ink.
    void put_row_whole(Bytes& out, const LcdText& text, int r);

    const TerminalCaps* caps_;
    bool fits_ = false;
    int cols_ = 0, rows_ = 0, left_ = 0, top_ = 0;
    Shown shown_ = {};
    CursorMoves moves_;  // from caps_, when the picture is drawn whole
    std::vector<KeptWay> kept_ways_;
    std::string scroll_ways_[2];  // up, down: for the frame's place
    bool scroll_ways_known_[2] = {false, false};
    Bytes bytes_[3];  // the update written and the ones weighed
    std::string sent_;
};
