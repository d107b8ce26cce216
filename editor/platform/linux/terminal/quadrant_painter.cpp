// Quadrant blocks, the frame, and the cell-by-cell update.
#include "platform/linux/terminal/quadrant_painter.h"

#include "platform/linux/terminal/too_small_message.h"

#include <cstdio>
#include <vector>

namespace {

constexpr int lcd_bytes_per_row = 30;

int pixel(const uint8_t* lcd, int x, int y) { return (lcd[y * lcd_bytes_per_row + x / 8] >> (x % 8)) & 1; }

std::string ecma_move(int col, int row) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
    return buf;
}

// ECMA-48's control sequence "CSI n X", with n left out when it is 1.
std::string ecma_csi(int n, char final) {
    char buf[16];
    if (n == 1)
        std::snprintf(buf, sizeof buf, "\x1b[%c", final);
    else
        std::snprintf(buf, sizeof buf, "\x1b[%d%c", n, final);
    return buf;
}

}  // namespace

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
    std::string out = caps_ ? caps_->sgr0 + caps_->clear : std::string("\x1b[0m\x1b[H\x1b[2J");
    cursor_known_ = false;
    fits_ = cols >= terminal_frame_cols && rows >= terminal_frame_rows;
    if (!fits_) {
        return out + too_small_message(terminal_frame_cols, terminal_frame_rows, cols, rows);
    }
    left_ = (cols - terminal_frame_cols) / 2;
    top_ = (rows - terminal_frame_rows) / 2;
    std::string rule;
    for (int i = 0; i < terminal_lcd_cols; ++i) rule += "\u2500";
    move_to(&out, left_, top_);
    out += "\u250C" + rule + "\u2510";
    for (int r = 0; r < terminal_lcd_rows; ++r) {
        move_to(&out, left_, top_ + 1 + r);
        out += "\u2502";
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            shown_[r][c] = terminal_cell_pixels(lcd, c, r);
            out += terminal_quadrant(shown_[r][c]);
        }
        out += "\u2502";
    }
    move_to(&out, left_, top_ + 1 + terminal_lcd_rows);
    out += "\u2514" + rule + "\u2518";
    return out;
}

int TerminalPainter::move_to(std::string* out, int col, int row) const {
    std::string s;
    if (caps_) s = caps_->move_to(row, col);
    if (s.empty()) s = ecma_move(col, row);
    if (out) *out += s;
    return static_cast<int>(s.size());
}

std::string TerminalPainter::relative(int n, char final) const {
    std::string s;
    if (caps_) {
        s = final == 'A' ? caps_->up(n) : final == 'B' ? caps_->down(n) : final == 'C' ? caps_->right(n) : caps_->left(n);
    }
    return s.empty() ? ecma_csi(n, final) : s;
}

void TerminalPainter::csi(std::string& out, int n, char final) const { out += relative(n, final); }

int TerminalPainter::csi_length(int n, char final) const { return static_cast<int>(relative(n, final).size()); }

std::string TerminalPainter::reverse_index() const { return caps_ && !caps_->ri.empty() ? caps_->ri : "\x1bM"; }

int terminal_quadrant_bytes(uint8_t pixels) { return (pixels & 15) == 0 ? 1 : 3; }

namespace {


}  // namespace

int TerminalPainter::move(std::string* out, int col, int row) const {
    const int absolute = move_to(nullptr, col, row);
    if (!cursor_known_) {
        if (out) move_to(out, col, row);
        return absolute;
    }
    // Up or down to the row: line feeds and reverse index (ESC M) move one
    // row each; they stay inside the frame, so they never scroll.
    enum { stay, line_feeds, csi_down, reverse_rows, csi_up } vertical = stay;
    int cost = 0;
    const int down = row - cursor_row_, up = -down;
    if (down > 0) {
        vertical = plain_lf_ && down < csi_length(down, 'B') ? line_feeds : csi_down;
        cost = vertical == line_feeds ? down : csi_length(down, 'B');
    } else if (up > 0) {
        const int ri = static_cast<int>(reverse_index().size());
        vertical = ri * up < csi_length(up, 'A') ? reverse_rows : csi_up;
        cost = vertical == reverse_rows ? ri * up : csi_length(up, 'A');
    }
    // Then along the row.
    enum { none, forward, rewrite, backspaces, csi_back, from_start } along = none;
    const int from = cursor_col_, lcd_row = row - top_ - 1;
    int gap_bytes = 0;
    if (col > from) {
        along = forward;
        int step = csi_length(col - from, 'C');
        // The cells in between written again as the terminal shows them,
        // when they are cells of the LCD.
        if (from > left_ && lcd_row >= 0 && lcd_row < terminal_lcd_rows) {
            for (int c = from; c < col && gap_bytes < step; ++c)
                gap_bytes += terminal_quadrant_bytes(shown_[lcd_row][c - left_ - 1]);
            if (gap_bytes < step) {
                along = rewrite;
                step = gap_bytes;
            }
        }
        cost += step;
    } else if (col < from) {
        const int back = from - col;
        const int restart = 1 + (col > 0 ? csi_length(col, 'C') : 0);
        along = back < csi_length(back, 'D') ? backspaces : csi_back;
        int step = along == backspaces ? back : csi_length(back, 'D');
        if (restart < step) {
            along = from_start;
            step = restart;
        }
        cost += step;
    }
    if (cost >= absolute) {
        if (out) move_to(out, col, row);
        return absolute;
    }
    if (!out) return cost;
    switch (vertical) {
    case line_feeds: out->append(static_cast<size_t>(down), '\n'); break;
    case csi_down: csi(*out, down, 'B'); break;
    case reverse_rows:
        for (int i = 0; i < up; ++i) *out += reverse_index();
        break;
    case csi_up: csi(*out, up, 'A'); break;
    case stay: break;
    }
    switch (along) {
    case forward: csi(*out, col - from, 'C'); break;
    case rewrite:
        for (int c = from; c < col; ++c) *out += terminal_quadrant(shown_[lcd_row][c - left_ - 1]);
        break;
    case backspaces: out->append(static_cast<size_t>(from - col), '\b'); break;
    case csi_back: csi(*out, from - col, 'D'); break;
    case from_start:
        *out += '\r';
        if (col > 0) csi(*out, col, 'C');
        break;
    case none: break;
    }
    return cost;
}

namespace {

// A stretch of one LCD row written in one go: its changed cells and the
// unchanged ones between them that cost less to write again than to skip.
struct Run {
    int row, first, last;  // LCD cells, last included
};

// Beyond this many runs they are written row by row: choosing the nearest
// one each time costs a pass over all of them.
constexpr size_t nearest_run_limit = 160;

}  // namespace

std::string TerminalPainter::changes(const uint8_t* lcd) {
    std::string out;
    if (!fits_) return out;
    uint8_t now[terminal_lcd_rows][terminal_lcd_cols];
    std::vector<Run> runs;
    for (int r = 0; r < terminal_lcd_rows; ++r) {
        int open = -1;  // index of the row's last run
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            now[r][c] = terminal_cell_pixels(lcd, c, r);
            if (now[r][c] == shown_[r][c]) continue;
            if (open >= 0) {
                Run& run = runs[static_cast<size_t>(open)];
                int again = 0;  // bytes of the unchanged cells since the run
                for (int g = run.last + 1; g < c; ++g) again += terminal_quadrant_bytes(now[r][g]);
                const int gap = c - run.last - 1;
                const int skip = csi_length(gap, 'C');  // cursor right
                if (again <= skip) {
                    run.last = c;
                    continue;
                }
            }
            runs.push_back({r, c, c});
            open = static_cast<int>(runs.size()) - 1;
        }
    }
    auto write_run = [&](const Run& run) {
        const int col = left_ + 1 + run.first, row = top_ + 1 + run.row;
        if (!cursor_known_ || col != cursor_col_ || row != cursor_row_) move(&out, col, row);
        for (int c = run.first; c <= run.last; ++c) {
            out += terminal_quadrant(now[run.row][c]);
            shown_[run.row][c] = now[run.row][c];
        }
        cursor_known_ = true;
        cursor_col_ = left_ + 2 + run.last;
        cursor_row_ = row;
    };
    if (runs.size() > nearest_run_limit) {
        for (const Run& run : runs) write_run(run);
        return out;
    }
    // Each time the run the cursor reaches most cheaply: a bar drawn down
    // one column and erased in another goes down the one and up the other.
    std::vector<bool> done(runs.size(), false);
    for (size_t left = runs.size(); left > 0; --left) {
        size_t next = runs.size();
        int cheapest = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            if (done[i]) continue;
            const int col = left_ + 1 + runs[i].first, row = top_ + 1 + runs[i].row;
            const int cost = cursor_known_ && col == cursor_col_ && row == cursor_row_ ? 0 : move(nullptr, col, row);
            if (next == runs.size() || cost < cheapest) {
                next = i;
                cheapest = cost;
                if (cheapest == 0) break;
            }
        }
        done[next] = true;
        write_run(runs[next]);
    }
    return out;
}
