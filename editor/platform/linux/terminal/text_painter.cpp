// Painting the LCD's text into a terminal.  In order:
//   the update's bytes;
//   the cursor's way: the moves this painter allows (cursor_path.h), the
//     ways kept, and the cells it may write again instead;
//   writing: one cell or frame side at a time, a row whole, the diff of a
//     picture;
//   the window scrolled in the terminal, and the update that takes the
//     scroll when it is shorter (changes);
//   the whole picture (full).
#include "platform/linux/terminal/text_painter.h"

#include "platform/linux/terminal/too_small_message.h"
#include "platform/encoding/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

void TextPainter::Bytes::add_other_utf8(uint32_t u) {
    if (size_ + 4 > data_.size()) data_.resize(2 * size_ + 256);
    size_ += encode_utf8(u, reinterpret_cast<uint8_t*>(data_.data() + size_));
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
bool TextPainter::again(int row, int from, int to, size_t limit, Bytes& out) const {
    const int lcd_row = row - top_ - 1, first = from - left_ - 1, n = to - from;
    if (lcd_row < 0 || lcd_row >= lcd_text_rows || first < 0 || first % 2 != 0 || n % 2 != 0 ||
        !shown_.left_side[lcd_row])
        return false;
    const size_t start = out.size();
    for (int c = first / 2; c < first / 2 + n / 2; ++c) {
        if (c >= lcd_text_cols) return false;
        const uint32_t u = shown_.cells[lcd_row][c];
        if (u == lcd_text_blank) out.add("  ", 2);
        else if (surely_wide(u)) out.add_utf8(u);
        else return false;
        if (out.size() - start >= limit) return false;
    }
    return true;
}

void TextPainter::go(Bytes& out, int row, int col) {
    CursorPlace& at = shown_.at;
    if (at.is(row, col)) return;
    const unsigned slot = (static_cast<unsigned>(row) * 31u + static_cast<unsigned>(col) * 7u +
                           static_cast<unsigned>(at.row) * 131u + static_cast<unsigned>(at.col) * 17u +
                           (at.row_known ? 1u : 0u) + (at.col_known ? 2u : 0u)) %
                          kept_way_room;
    KeptWay& kept = kept_ways_[slot];
    const CursorPlace& f = kept.from;
    if (!(kept.valid && kept.row == row && kept.col == col && f.row_known == at.row_known &&
          f.col_known == at.col_known && f.row == at.row && f.col == at.col)) {
        // Where the cells in between may be taken instead, the way is only
        // sized for now.
        std::string vertical, way;
        const bool rewrite = moves_.rewrite_may_follow(at, row, col, vertical);
        if (!rewrite) way = moves_.way_to(at, row, col);
        const size_t size = rewrite ? moves_.way_size(at, row, col) : way.size();
        if (size > sizeof kept.way) {
            // Too long to keep (no terminal the editor meets has such moves).
            Bytes again_bytes;
            out.add(moves_.way_to(at, row, col, [&](int r, int from, int to, size_t limit, std::string& s) {
                again_bytes.clear();
                if (!again(r, from, to, limit, again_bytes)) return false;
                s.append(again_bytes.data(), again_bytes.size());
                return true;
            }));
            at.set(row, col);
            return;
        }
        kept.valid = true;
        kept.built = !rewrite;
        std::memcpy(kept.way, way.data(), way.size());
        kept.from = at;
        kept.row = row;
        kept.col = col;
        kept.rewrite = rewrite;
        kept.way_size = static_cast<uint8_t>(size);
        kept.vertical_size = static_cast<uint8_t>(vertical.size());
        std::memcpy(kept.vertical, vertical.data(), vertical.size());
    }
    // The cells in between are taken where they are shorter than the rest
    // of the way (CursorMoves::way_to weighs them so).
    if (kept.rewrite) {
        const size_t mark = out.size();
        out.add(kept.vertical, kept.vertical_size);
        if (again(row, at.col, col, static_cast<size_t>(kept.way_size - kept.vertical_size), out)) {
            at.set(row, col);
            return;
        }
        out.cut(mark);
    }
    // The way itself is put together the first time it is taken.
    if (!kept.built) {
        const std::string way = moves_.way_to(at, row, col);
        if (way.size() != kept.way_size) {
            // Sized otherwise than built (never, but then not kept).
            kept.valid = false;
            out.add(way);
            at.set(row, col);
            return;
        }
        std::memcpy(kept.way, way.data(), way.size());
        kept.built = true;
    }
    out.add(kept.way, kept.way_size);
    at.set(row, col);
}

// After writing at the screen's last column the cursor may wait there or
// have wrapped to the next row (terminals differ): its place is not known.
void TextPainter::put_side(Bytes& out, int r, int col, char side) {
    go(out, top_ + 1 + r, col);
    out.add(side);
    shown_.at.col += 1;
    if (shown_.at.col >= cols_) shown_.at.forget();
}

void TextPainter::put_cell_placed(Bytes& out, int r, int c, uint32_t u) {
    const int col = left_ + 1 + 2 * c;
    CursorPlace& at = shown_.at;
    if (!at.is(top_ + 1 + r, col)) go(out, top_ + 1 + r, col);
    if (u == lcd_text_blank) {
        out.add("  ", 2);
        at.col += 2;
    } else if (surely_wide(u)) {
        out.add_utf8(u);
        at.col += 2;
    } else {
        // One column or two: the cell is blanked first, so that a narrow
        // character leaves its second column blank; then the cursor's
        // column is not known until it is placed again.
        if (shown_.cells[r][c] != lcd_text_blank) {
            out.add("  ", 2);
            at.col += 2;
            if (!caps_->cub1.empty()) {
                out.add(caps_->cub1);
                out.add(caps_->cub1);
                at.col -= 2;
            } else {
                go(out, top_ + 1 + r, col);
            }
        }
        out.add_utf8(u);
        at.col_known = false;
    }
    shown_.cells[r][c] = u;
}

void TextPainter::put_row_whole(Bytes& out, const LcdText& text, int r) {
    int end = lcd_text_cols;
    while (end > 0 && text.cells[r][end - 1] == lcd_text_blank && shown_.cells[r][end - 1] == lcd_text_blank)
        --end;
    for (int c = 0; c < end; ++c) put_cell(out, r, c, text.cells[r][c]);
}

void TextPainter::diff(Bytes& out, const LcdText& text, int whole_row, size_t give_up) {
    for (int r = 0; r < lcd_text_rows; ++r) {
        if (out.size() > give_up) return;
        if (!shown_.left_side[r]) {
            put_side(out, r, left_, '|');
            shown_.left_side[r] = true;
        }
        const uint32_t* now = text.cells[r];
        uint32_t* shown = shown_.cells[r];
        const bool changed = std::memcmp(now, shown, sizeof shown_.cells[r]) != 0;
        if (changed && r == whole_row) {
            put_row_whole(out, text, r);
        } else if (changed) {
            // Whether cell c - 1 was just written: then the cursor stands
            // after it or where it is not known, never before it.
            bool wrote_before = false;
            for (int c = 0; c < lcd_text_cols; ++c) {
                if (now[c] == shown[c]) {
                    wrote_before = false;
                    continue;
                }
                // One unchanged cell between two changes, the cursor before
                // it: written again, which no move beats.
                if (c > 0 && !wrote_before) {
                    const uint32_t skipped = shown[c - 1];
                    if (now[c - 1] == skipped && shown_.at.is(top_ + 1 + r, left_ + 2 * c - 1) &&
                        (skipped == lcd_text_blank || surely_wide(skipped)))
                        put_cell(out, r, c - 1, skipped);
                }
                put_cell(out, r, c, now[c]);
                wrote_before = true;
            }
        }
        const char side = text.continued[r] ? text_continued_mark : '|';
        if (shown_.right_side[r] != side) {
            put_side(out, r, left_ + text_frame_cols - 1, side);
            shown_.right_side[r] = side;
        }
    }
    if (text.cursor_row >= 0) {
        go(out, top_ + 1 + text.cursor_row, left_ + 1 + 2 * text.cursor_col);
        if (!shown_.cursor_visible) out.add(caps_->cnorm);
        shown_.cursor_visible = true;
    } else if (shown_.cursor_visible) {
        out.add(caps_->civis);
        shown_.cursor_visible = false;
    }
}

bool TextPainter::can_scroll(int direction) const {
    return (!caps_->csr.empty() && !(direction < 0 ? caps_->ind : caps_->ri).empty()) ||
           (!caps_->il1.empty() && !caps_->dl1.empty());
}

std::string TextPainter::scroll_way(int first, int last, bool up) const {
    std::string way;
    if (!caps_->csr.empty() && !(up ? caps_->ind : caps_->ri).empty()) {
        way = caps_->region(first, last);
        way += caps_->move_to(up ? last : first, left_);
        way += up ? caps_->ind : caps_->ri;
        way += caps_->region(0, rows_ - 1);
    }
    if (!caps_->il1.empty() && !caps_->dl1.empty()) {
        std::string lines = caps_->move_to(up ? first : last, left_) + caps_->dl1;
        lines += caps_->move_to(up ? last : first, left_) + caps_->il1;
        if (way.empty() || lines.size() < way.size()) way = lines;
    }
    return way;
}

void TextPainter::scrolled(int direction, Bytes& out) {
    const int first = top_ + 1, last = top_ + lcd_text_rows - 1;  // the six rows of the window
    const bool up = direction < 0;
    // In a scroll region, or by a row deleted at one end of the window and
    // a blank one inserted at the other (what lies below the window moves
    // up and comes back); the shorter, the region when they tie.  Found
    // once for the frame's place.
    std::string& way = scroll_ways_[up ? 0 : 1];
    if (!scroll_ways_known_[up ? 0 : 1]) {
        scroll_ways_known_[up ? 0 : 1] = true;
        way = scroll_way(first, last, up);
    }
    out.add(way);
    shown_.at.forget();
    const int window = lcd_text_rows - 1;
    const int fresh = up ? window - 1 : 0;
    if (up) {
        std::memmove(shown_.cells[0], shown_.cells[1], sizeof shown_.cells[0] * (window - 1));
        std::memmove(shown_.left_side, shown_.left_side + 1, window - 1);
        std::memmove(shown_.right_side, shown_.right_side + 1, window - 1);
    } else {
        std::memmove(shown_.cells[1], shown_.cells[0], sizeof shown_.cells[0] * (window - 1));
        std::memmove(shown_.left_side + 1, shown_.left_side, window - 1);
        std::memmove(shown_.right_side + 1, shown_.right_side, window - 1);
    }
    for (int c = 0; c < lcd_text_cols; ++c) shown_.cells[fresh][c] = lcd_text_blank;
    shown_.left_side[fresh] = false;
    shown_.right_side[fresh] = 0;
}

namespace {

// How many of a row's cells differ: four at a time where the processor
// compares four.
size_t differing_cells(const uint32_t* a, const uint32_t* b) {
    int c = 0;
    size_t differ = 0;
#if defined(__SSE2__)
    __m128i same = _mm_setzero_si128();
    for (; c + 4 <= lcd_text_cols; c += 4)
        same = _mm_sub_epi32(same, _mm_cmpeq_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a + c)),
                                                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + c))));
    uint32_t lanes[4];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes), same);
    differ = static_cast<size_t>(c) - (lanes[0] + lanes[1] + lanes[2] + lanes[3]);
#endif
    for (; c < lcd_text_cols; ++c) differ += a[c] != b[c];
    return differ;
}

}  // namespace

const std::string& TextPainter::changes(const LcdText& text, int whole_row) {
    sent_.clear();
    if (!fits_) return sent_;
    // A window moved by one row is cheaper to scroll than to write again
    // (when one of its rows changed: rows alike may make it one only).
    bool window_changed = false;
    for (int r = 0; r + 1 < lcd_text_rows && !window_changed; ++r)
        window_changed = std::memcmp(text.cells[r], shown_.cells[r], sizeof shown_.cells[r]) != 0;
    bool moved_by_one[2] = {false, false};
    for (int direction : {-1, 1}) {
        if (!window_changed || !can_scroll(direction)) continue;
        const int window = lcd_text_rows - 1;
        int moved = 0;
        for (int i = 0; i + 1 < window; ++i) {
            const int to = direction < 0 ? i : i + 1, from = direction < 0 ? i + 1 : i;
            if (std::memcmp(text.cells[to], shown_.cells[from], sizeof shown_.cells[from]) != 0) continue;
            int c = 0;
            while (c < lcd_text_cols && shown_.cells[from][c] == lcd_text_blank) ++c;
            if (c < lcd_text_cols) ++moved;  // not a blank row
        }
        moved_by_one[direction > 0] = moved >= 2;
    }
    Bytes& plain = bytes_[0];
    plain.clear();
    if (!moved_by_one[0] && !moved_by_one[1]) {
        diff(plain, text, whole_row);
        sent_.assign(plain.data(), plain.size());
        return sent_;
    }
    // The scrolls first, so that writing the window again is given up as
    // soon as it is longer than a scroll (it is taken when it is as short).
    const Shown before = shown_;
    Shown chosen = shown_;
    int best = -1;
    for (int direction : {-1, 1}) {
        if (!moved_by_one[direction > 0]) continue;
        Bytes& out = bytes_[best == 1 ? 2 : 1];
        out.clear();
        shown_ = before;
        scrolled(direction, out);
        diff(out, text, whole_row);
        if (best < 0 || out.size() < bytes_[best].size()) {
            best = static_cast<int>(&out - bytes_);
            chosen = shown_;
        }
    }
    shown_ = before;
    // Writing the rows again costs at least a byte for each cell that
    // changed: where that is already more than the scroll, it is not tried
    // (the count stops as soon as it is).
    const size_t scroll_size = bytes_[best].size();
    size_t changed_cells = 0;
    for (int r = 0; r < lcd_text_rows && changed_cells <= scroll_size; ++r)
        if (std::memcmp(text.cells[r], shown_.cells[r], sizeof shown_.cells[r]) != 0)
            changed_cells += differing_cells(text.cells[r], shown_.cells[r]);
    if (changed_cells > scroll_size) {
        shown_ = chosen;
        sent_.assign(bytes_[best].data(), bytes_[best].size());
        return sent_;
    }
    diff(plain, text, whole_row, bytes_[best].size());
    if (plain.size() <= bytes_[best].size()) {
        sent_.assign(plain.data(), plain.size());
        return sent_;
    }
    shown_ = chosen;
    sent_.assign(bytes_[best].data(), bytes_[best].size());
    return sent_;
}

std::string TextPainter::full(int cols, int rows, const LcdText& text) {
    cols_ = cols;
    rows_ = rows;
    moves_ = moves(*caps_);
    kept_ways_.assign(kept_way_room, KeptWay());
    scroll_ways_known_[0] = scroll_ways_known_[1] = false;
    Bytes out;
    out.add(caps_->sgr0);
    out.add(caps_->clear);
    shown_.at.forget();
    if (!caps_->clear.empty()) shown_.at.set(0, 0);
    fits_ = cols >= text_frame_cols && rows >= text_frame_rows;
    if (!fits_) {
        out.add(caps_->cnorm);
        shown_.cursor_visible = true;
        shown_.at.forget();
        return std::string(out.data(), out.size()) + too_small_message(text_frame_cols, text_frame_rows, cols, rows);
    }
    left_ = (cols - text_frame_cols) / 2;
    top_ = (rows - text_frame_rows) / 2;
    for (int r = 0; r < lcd_text_rows; ++r) {
        for (int c = 0; c < lcd_text_cols; ++c) shown_.cells[r][c] = lcd_text_blank;
        shown_.left_side[r] = false;
        shown_.right_side[r] = 0;
    }
    const std::string rule = "+" + std::string(2 * lcd_text_cols, '-') + "+";
    go(out, top_, left_);
    out.add(rule);
    shown_.at.forget();  // it may end at the screen's last column
    go(out, top_ + text_frame_rows - 1, left_);
    out.add(rule);
    shown_.at.forget();
    // The cursor is set as the picture asks.
    shown_.cursor_visible = text.cursor_row < 0;
    diff(out, text);
    return std::string(out.data(), out.size());
}
