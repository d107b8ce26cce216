// Quadrant blocks, the frame, and the cell-by-cell update.  In order:
//   the cells: four pixels each and the block that shows them;
//   the whole picture (full);
//   the cursor's way between cells: the moves it may take (cursor_path.h)
//     and the unchanged cells it may write again instead;
//   the update (changes): changed cells gathered in runs, each run reached
//     from the last along the cheapest way.
#include "platform/linux/terminal/quadrant_painter.h"

#include "platform/linux/terminal/too_small_message.h"

#include <vector>

namespace {

constexpr int lcd_bytes_per_row = 30;

int pixel(const uint8_t* lcd, int x, int y) { return (lcd[y * lcd_bytes_per_row + x / 8] >> (x % 8)) & 1; }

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

int terminal_quadrant_bytes(uint8_t pixels) { return (pixels & 15) == 0 ? 1 : 3; }

std::string QuadrantPainter::full(int cols, int rows, const uint8_t* lcd) {
    std::string out = caps_ ? caps_->sgr0 + caps_->clear : std::string("\x1b[0m\x1b[H\x1b[2J");
    cursor_.forget();
    fits_ = cols >= terminal_frame_cols && rows >= terminal_frame_rows;
    if (!fits_) {
        return out + too_small_message(terminal_frame_cols, terminal_frame_rows, cols, rows);
    }
    left_ = (cols - terminal_frame_cols) / 2;
    top_ = (rows - terminal_frame_rows) / 2;
    std::string rule;
    for (int i = 0; i < terminal_lcd_cols; ++i) rule += "\u2500";
    out += moves_.to(top_, left_);
    out += "\u250C" + rule + "\u2510";
    for (int r = 0; r < terminal_lcd_rows; ++r) {
        out += moves_.to(top_ + 1 + r, left_);
        out += "\u2502";
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            shown_[r][c] = terminal_cell_pixels(lcd, c, r);
            out += terminal_quadrant(shown_[r][c]);
        }
        out += "\u2502";
    }
    out += moves_.to(top_ + 1 + terminal_lcd_rows, left_);
    out += "\u2514" + rule + "\u2518";
    return out;
}

void QuadrantPainter::choose_moves() {
    moves_.caps = caps_;
    moves_.ecma48_fallback = true;
    moves_.row_start = "\r";
    moves_.left_one = "\b";
    // Line feeds and reverse index (ESC M) move one row each; they stay
    // inside the frame, so they never scroll.
    moves_.down_one = plain_lf_ ? "\n" : "";
    moves_.up_one = caps_ && !caps_->ri.empty() ? caps_->ri : "\x1bM";
    moves_.allowed = {CursorMove::down_n,  CursorMove::down_ones, CursorMove::up_n,      CursorMove::up_ones,
                      CursorMove::right_n, CursorMove::rewrite,   CursorMove::left_n,    CursorMove::left_ones,
                      CursorMove::row_start};
}

// The cells in between written again as the terminal shows them, when
// they are cells of the LCD.
bool QuadrantPainter::again(int row, int from, int to, size_t limit, std::string& out) const {
    const int lcd_row = row - top_ - 1;
    if (from <= left_ || lcd_row < 0 || lcd_row >= terminal_lcd_rows) return false;
    size_t bytes = 0;
    for (int c = from; c < to; ++c) {
        bytes += static_cast<size_t>(terminal_quadrant_bytes(shown_[lcd_row][c - left_ - 1]));
        if (bytes >= limit) return false;
    }
    for (int c = from; c < to; ++c) out += terminal_quadrant(shown_[lcd_row][c - left_ - 1]);
    return true;
}

std::string QuadrantPainter::way_to(int col, int row) const {
    return moves_.way_to(cursor_, row, col, [this](int r, int from, int to, size_t limit, std::string& out) {
        return again(r, from, to, limit, out);
    });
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

std::string QuadrantPainter::changes(const uint8_t* lcd) {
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
                const int skip = static_cast<int>(moves_.right(gap).size());  // cursor right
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
        out += way_to(col, row);
        for (int c = run.first; c <= run.last; ++c) {
            out += terminal_quadrant(now[run.row][c]);
            shown_[run.row][c] = now[run.row][c];
        }
        cursor_.set(row, left_ + 2 + run.last);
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
            const int cost = cursor_.is(row, col) ? 0 : static_cast<int>(way_to(col, row).size());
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
