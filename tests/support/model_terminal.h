// A model of a terminal for the painters' tests: it reads what a painter
// writes (UTF-8 text, the controls and the ECMA-48 / xterm sequences that
// the terminfo entries of xterm-256color, tmux-256color, screen and vt100
// use, and the bare ECMA-48 ones the quadrant picture falls back on) and
// keeps the screen as cells.  Characters of ambiguous East Asian width
// (the quadrant blocks and box drawing among them) are drawn one column
// wide or two, as asked, so a test can check that a painter's picture
// holds either way.  Writing over half of a wide character blanks its
// other half, as terminals do.  A line feed only moves down (output
// processing off).  What a terminal would not do as asked is counted as a
// fault: an unknown sequence or byte that is not UTF-8, and a move that
// would leave the screen (which the model stops at its edge).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

constexpr uint32_t wide_right_half = 0xFFFFFFFF;  // the second column of a wide character

struct Terminal {
    Terminal(int cols_, int rows_, bool ambiguous_wide_);

    int cols, rows;
    bool ambiguous_wide;
    std::vector<std::vector<uint32_t>> cells;
    int row = 0, col = 0;
    bool pending_wrap = false;
    bool cursor_visible = true;
    int top = 0, bottom;  // the scroll region
    int saved_row = 0, saved_col = 0;
    std::vector<std::string> unknown;  // sequences the model does not know
    int off_screen = 0;                // moves that would have left the screen
    int printed = 0;                   // characters printed

    static bool east_asian_wide(uint32_t u);
    int width(uint32_t u) const;

    // Plays bytes a painter wrote.
    void feed(const std::string& bytes);

    uint32_t at(int r, int c) const { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
    // Row r as UTF-8, a wide character once.
    std::string row_text(int r) const;
    // Every row, each ended by a line feed, as a terminal's capture shows it.
    std::string text() const;
    int faults() const { return off_screen + static_cast<int>(unknown.size()); }

private:
    void blank_at(int r, int c);
    void scroll_up();
    void scroll_down();
    void line_feed();
    void print(uint32_t u);
    void clamp();
    void csi(const std::string& params, char final, const std::string& whole);
    void clear();
};

}  // namespace model
