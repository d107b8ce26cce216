// Painting the LCD's text into a terminal.  In order:
//   which characters surely take two columns;
//   the cursor's way: the moves this painter allows (cursor_path.h) and the
//     cells it may write again instead;
//   writing: one cell or frame side at a time, a row whole, the diff of a
//     picture;
//   the window scrolled in the terminal, and the update that takes the
//     scroll when it is shorter (changes);
//   the whole picture (full).
#include "platform/linux/terminal/text_painter.h"

#include <utility>

#include <cstring>

#include "platform/linux/terminal/too_small_message.h"
#include "platform/encoding/utf8.h"

namespace {

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

bool surely_wide(uint32_t u) {
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) || (u >= 0x3041 && u <= 0x33FF) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xA000 && u <= 0xA4CF) ||
           (u >= 0xAC00 && u <= 0xD7A3) || (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFE30 && u <= 0xFE4F) ||
           (u >= 0xFF01 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
}

CursorMoves TextPainter::moves(const TerminalCaps& caps) {
    CursorMoves m;
    m.caps = &caps;
    m.row_start = caps.cr;
    m.right_one = caps.cuf1;
    m.left_one = caps.cub1;
    m.down_one = caps.cud1;
    m.up_one = caps.cuu1;
    m.allowed = {CursorMove::down_ones, CursorMove::up_ones, CursorMove::column,     CursorMove::row_start,
                 CursorMove::right_n,   CursorMove::right_ones, CursorMove::rewrite, CursorMove::left_ones};
    return m;
}

// The cells in between written again, when they are cells of the LCD that
// surely take two columns each.
bool TextPainter::again(int row, int from, int to, size_t limit, std::string& out) const {
    const int lcd_row = row - top_ - 1, first = from - left_ - 1, n = to - from;
    if (lcd_row < 0 || lcd_row >= lcd_text_rows || first < 0 || first % 2 != 0 || n % 2 != 0 ||
        !left_side_shown_[lcd_row])
        return false;
    for (int c = first / 2; c < first / 2 + n / 2; ++c) {
        if (c >= lcd_text_cols) return false;
        if (shown_[lcd_row][c] == lcd_text_blank) out += "  ";
        else if (surely_wide(shown_[lcd_row][c])) append_utf8(out, shown_[lcd_row][c]);
        else return false;
        if (out.size() >= limit) return false;
    }
    return true;
}

std::string TextPainter::way_to(int row, int col) const {
    if (at_.is(row, col)) return std::string();
    // Only a way to the right from a known column may write cells again.
    if (kept_ways_ && !(at_.row_known && at_.col_known && col > at_.col)) {
        const unsigned slot = (static_cast<unsigned>(row) * 31u + static_cast<unsigned>(col) * 7u +
                               static_cast<unsigned>(at_.row) * 131u + static_cast<unsigned>(at_.col) * 17u +
                               (at_.row_known ? 1u : 0u) + (at_.col_known ? 2u : 0u)) %
                              kept_way_room;
        KeptWay& kept = (*kept_ways_)[slot];
        const CursorPlace& f = kept.from;
        if (kept.valid && kept.row == row && kept.col == col && f.row_known == at_.row_known &&
            f.col_known == at_.col_known && f.row == at_.row && f.col == at_.col)
            return kept.way;
        kept.way = moves_.way_to(at_, row, col);
        kept.valid = true;
        kept.from = at_;
        kept.row = row;
        kept.col = col;
        return kept.way;
    }
    return moves_.way_to(at_, row, col, [this](int r, int from, int to, size_t limit, std::string& out) {
        return again(r, from, to, limit, out);
    });
}

void TextPainter::go(std::string& out, int row, int col) {
    out += way_to(row, col);
    at_.set(row, col);
}

// After writing at the screen's last column the cursor may wait there or
// have wrapped to the next row (terminals differ): its place is not known.
void TextPainter::put_side(std::string& out, int r, int col, char side) {
    go(out, top_ + 1 + r, col);
    out += side;
    at_.col += 1;
    if (at_.col >= cols_) at_.forget();
}

void TextPainter::put_cell(std::string& out, int r, int c, uint32_t u) {
    const int col = left_ + 1 + 2 * c;
    go(out, top_ + 1 + r, col);
    if (u == lcd_text_blank) {
        out += "  ";
        at_.col += 2;
    } else if (surely_wide(u)) {
        append_utf8(out, u);
        at_.col += 2;
    } else {
        // One column or two: the cell is blanked first, so that a narrow
        // character leaves its second column blank; then the cursor's
        // column is not known until it is placed again.
        if (shown_[r][c] != lcd_text_blank) {
            out += "  ";
            at_.col += 2;
            if (!caps_->cub1.empty()) {
                out += repeated(caps_->cub1, 2);
                at_.col -= 2;
            } else {
                go(out, top_ + 1 + r, col);
            }
        }
        append_utf8(out, u);
        at_.col_known = false;
    }
    shown_[r][c] = u;
}

void TextPainter::put_row_whole(std::string& out, const LcdText& text, int r) {
    int end = lcd_text_cols;
    while (end > 0 && text.cells[r][end - 1] == lcd_text_blank && shown_[r][end - 1] == lcd_text_blank) --end;
    for (int c = 0; c < end; ++c) put_cell(out, r, c, text.cells[r][c]);
}

std::string TextPainter::diff(const LcdText& text, int whole_row, size_t give_up) {
    std::string out;
    for (int r = 0; r < lcd_text_rows; ++r) {
        if (out.size() > give_up) return out;
        if (!left_side_shown_[r]) {
            put_side(out, r, left_, '|');
            left_side_shown_[r] = true;
        }
        const bool changed = std::memcmp(text.cells[r], shown_[r], sizeof shown_[r]) != 0;
        if (changed && r == whole_row) {
            put_row_whole(out, text, r);
        } else if (changed) {
            for (int c = 0; c < lcd_text_cols; ++c) {
                if (text.cells[r][c] == shown_[r][c]) continue;
                // One unchanged cell between two changes, the cursor before
                // it: written again, which no move beats.
                const uint32_t skipped = c > 0 ? shown_[r][c - 1] : 0;
                if (c > 0 && text.cells[r][c - 1] == skipped && at_.is(top_ + 1 + r, left_ + 2 * c - 1) &&
                    (skipped == lcd_text_blank || surely_wide(skipped)))
                    put_cell(out, r, c - 1, skipped);
                put_cell(out, r, c, text.cells[r][c]);
            }
        }
        const char side = text.continued[r] ? text_continued_mark : '|';
        if (right_side_shown_[r] != side) {
            put_side(out, r, left_ + text_frame_cols - 1, side);
            right_side_shown_[r] = side;
        }
    }
    if (text.cursor_row >= 0) {
        go(out, top_ + 1 + text.cursor_row, left_ + 1 + 2 * text.cursor_col);
        if (!cursor_visible_) out += caps_->cnorm;
        cursor_visible_ = true;
    } else if (cursor_visible_) {
        out += caps_->civis;
        cursor_visible_ = false;
    }
    return out;
}

bool TextPainter::can_scroll(int direction) const {
    return (!caps_->csr.empty() && !(direction < 0 ? caps_->ind : caps_->ri).empty()) ||
           (!caps_->il1.empty() && !caps_->dl1.empty());
}

std::string TextPainter::scrolled(int direction, TextPainter& p) const {
    p = *this;
    const int first = top_ + 1, last = top_ + lcd_text_rows - 1;  // the six rows of the window
    const bool up = direction < 0;
    // In a scroll region, or by a row deleted at one end of the window and
    // a blank one inserted at the other (what lies below the window moves
    // up and comes back); the shorter, the region when they tie.
    std::string out;
    if (!caps_->csr.empty() && !(up ? caps_->ind : caps_->ri).empty()) {
        out = caps_->region(first, last);
        out += caps_->move_to(up ? last : first, left_);
        out += up ? caps_->ind : caps_->ri;
        out += caps_->region(0, rows_ - 1);
    }
    if (!caps_->il1.empty() && !caps_->dl1.empty()) {
        std::string lines = caps_->move_to(up ? first : last, left_) + caps_->dl1;
        lines += caps_->move_to(up ? last : first, left_) + caps_->il1;
        if (out.empty() || lines.size() < out.size()) out = lines;
    }
    p.at_.forget();
    const int window = lcd_text_rows - 1;
    for (int i = 0; i + 1 < window; ++i) {
        const int to = up ? i : window - 1 - i, from = up ? to + 1 : to - 1;
        for (int c = 0; c < lcd_text_cols; ++c) p.shown_[to][c] = shown_[from][c];
        p.left_side_shown_[to] = left_side_shown_[from];
        p.right_side_shown_[to] = right_side_shown_[from];
    }
    const int fresh = up ? window - 1 : 0;
    for (int c = 0; c < lcd_text_cols; ++c) p.shown_[fresh][c] = lcd_text_blank;
    p.left_side_shown_[fresh] = false;
    p.right_side_shown_[fresh] = 0;
    return out;
}

std::string TextPainter::changes(const LcdText& text, int whole_row) {
    if (!fits_) return std::string();
    // A window moved by one row is cheaper to scroll than to write again
    // (when one of its rows changed: rows alike may make it one only).
    bool window_changed = false;
    for (int r = 0; r + 1 < lcd_text_rows && !window_changed; ++r)
        window_changed = std::memcmp(text.cells[r], shown_[r], sizeof shown_[r]) != 0;
    bool moved_by_one[2] = {false, false};
    for (int direction : {-1, 1}) {
        if (!window_changed || !can_scroll(direction)) continue;
        const int window = lcd_text_rows - 1;
        int moved = 0;
        for (int i = 0; i + 1 < window; ++i) {
            const int to = direction < 0 ? i : i + 1, from = direction < 0 ? i + 1 : i;
            if (std::memcmp(text.cells[to], shown_[from], sizeof shown_[from]) != 0) continue;
            bool blank = true;
            for (int c = 0; c < lcd_text_cols; ++c) blank = blank && shown_[from][c] == lcd_text_blank;
            if (!blank) ++moved;
        }
        moved_by_one[direction > 0] = moved >= 2;
    }
    if (!moved_by_one[0] && !moved_by_one[1]) return diff(text, whole_row);
    // The scrolls first, so that writing the window again is given up as
    // soon as it is longer than a scroll (it is taken when it is as short).
    TextPainter chosen(*caps_);  // the first scroll weighed fills it in
    std::string best;
    bool scroll = false;
    for (int direction : {-1, 1}) {
        if (!moved_by_one[direction > 0]) continue;
        TextPainter after(*caps_);
        std::string out = scrolled(direction, after);
        out += after.diff(text, whole_row);
        if (!scroll || out.size() < best.size()) {
            best = out;
            chosen = std::move(after);
            scroll = true;
        }
    }
    TextPainter plain = *this;
    std::string written = plain.diff(text, whole_row, best.size());
    if (written.size() <= best.size()) {
        *this = std::move(plain);
        return written;
    }
    *this = std::move(chosen);
    return best;
}

std::string TextPainter::full(int cols, int rows, const LcdText& text) {
    cols_ = cols;
    rows_ = rows;
    moves_ = moves(*caps_);
    kept_ways_ = std::make_shared<std::array<KeptWay, kept_way_room>>();
    std::string out = caps_->sgr0 + caps_->clear;
    at_.forget();
    if (!caps_->clear.empty()) at_.set(0, 0);
    fits_ = cols >= text_frame_cols && rows >= text_frame_rows;
    if (!fits_) {
        out += caps_->cnorm;
        cursor_visible_ = true;
        at_.forget();
        return out + too_small_message(text_frame_cols, text_frame_rows, cols, rows);
    }
    left_ = (cols - text_frame_cols) / 2;
    top_ = (rows - text_frame_rows) / 2;
    for (int r = 0; r < lcd_text_rows; ++r) {
        for (int c = 0; c < lcd_text_cols; ++c) shown_[r][c] = lcd_text_blank;
        left_side_shown_[r] = false;
        right_side_shown_[r] = 0;
    }
    const std::string rule = "+" + std::string(2 * lcd_text_cols, '-') + "+";
    go(out, top_, left_);
    out += rule;
    at_.forget();  // it may end at the screen's last column
    go(out, top_ + text_frame_rows - 1, left_);
    out += rule;
    at_.forget();
    // The cursor is set as the picture asks.
    cursor_visible_ = text.cursor_row < 0;
    return out + diff(text);
}
