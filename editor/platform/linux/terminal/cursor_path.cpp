// Choosing the terminal cursor's way between two cells.
#include "platform/linux/terminal/cursor_path.h"

#include <algorithm>
#include <cstdio>

namespace {

std::string ecma_move(int row, int col) {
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

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Whether a candidate of size bytes would be shorter than both the best so
// far and limit.
bool would_keep(size_t size, const std::string& best, bool have, size_t limit) {
    return size < limit && (!have || size < best.size());
}

// Keeps candidate when it is shorter than both the best so far and limit.
void keep_shorter(std::string& best, bool& have, size_t limit, const std::string& candidate) {
    if (would_keep(candidate.size(), best, have, limit)) {
        best = candidate;
        have = true;
    }
}

// The same for step repeated n times, made only when it would be kept.
void keep_repeated(std::string& best, bool& have, size_t limit, const std::string& prefix, const std::string& step,
                   int n) {
    if (!would_keep(prefix.size() + step.size() * static_cast<size_t>(n), best, have, limit)) return;
    best = prefix + repeated(step, n);
    have = true;
}

}  // namespace

bool CursorMoves::allows(CursorMove m) const { return std::find(allowed.begin(), allowed.end(), m) != allowed.end(); }

std::string CursorMoves::to(int row, int col) const {
    std::string s = caps ? caps->move_to(row, col) : std::string();
    return s.empty() && ecma48_fallback ? ecma_move(row, col) : s;
}

// A parameterised move by n: the terminal's own, else ECMA-48's when
// that is asked for; empty when the move is not allowed.
std::string CursorMoves::relative(CursorMove m, int n) const {
    if (!allows(m)) return std::string();
    std::string s;
    char final = 'C';
    switch (m) {
    case CursorMove::left_n: final = 'D'; if (caps) s = caps->left(n); break;
    case CursorMove::down_n: final = 'B'; if (caps) s = caps->down(n); break;
    case CursorMove::up_n: final = 'A'; if (caps) s = caps->up(n); break;
    default: if (caps) s = caps->right(n); break;
    }
    return s.empty() && ecma48_fallback ? ecma_csi(n, final) : s;
}

std::string CursorMoves::right(int n) const { return relative(CursorMove::right_n, n); }
std::string CursorMoves::left(int n) const { return relative(CursorMove::left_n, n); }
std::string CursorMoves::down(int n) const { return relative(CursorMove::down_n, n); }
std::string CursorMoves::up(int n) const { return relative(CursorMove::up_n, n); }

// The cheapest way up or down from from_row to row, in the column the
// cursor stands in, shorter than limit bytes; empty when there is none (or
// no need of one).
std::string CursorMoves::vertical(int from_row, int row, size_t limit) const {
    const int d = row - from_row;
    std::string best;
    bool have = false;
    const size_t any = limit;
    for (CursorMove m : allowed) {
        if (d > 0 && m == CursorMove::down_n) keep_shorter(best, have, any, down(d));
        else if (d > 0 && m == CursorMove::down_ones && !down_one.empty()) keep_repeated(best, have, any, "", down_one, d);
        else if (d < 0 && m == CursorMove::up_n) keep_shorter(best, have, any, up(-d));
        else if (d < 0 && m == CursorMove::up_ones && !up_one.empty()) keep_repeated(best, have, any, "", up_one, -d);
    }
    return best;
}

// The cheapest way along row `row` from at's column to col, shorter than
// limit bytes, in best; false when there is none.
bool CursorMoves::along(const CursorPlace& at, int row, int col, size_t limit, const Rewrite& rewrite,
                        std::string& best) const {
    best.clear();
    if (at.col_known && col == at.col) return true;
    bool have = false;
    const int n = col - at.col;
    for (CursorMove m : allowed) {
        switch (m) {
        case CursorMove::column:
            if (caps) {
                const std::string s = caps->column(col);
                if (!s.empty()) keep_shorter(best, have, limit, s);
            }
            break;
        case CursorMove::row_start:
            if (row_start.empty()) break;
            if (col == 0) {
                keep_shorter(best, have, limit, row_start);
            } else {
                const std::string r = right(col);
                if (!r.empty()) keep_shorter(best, have, limit, row_start + r);
                else if (!right_one.empty() && allows(CursorMove::right_ones))
                    keep_repeated(best, have, limit, row_start, right_one, col);
            }
            break;
        case CursorMove::right_n:
            if (at.col_known && n > 0) {
                const std::string r = right(n);
                if (!r.empty()) keep_shorter(best, have, limit, r);
            }
            break;
        case CursorMove::right_ones:
            if (at.col_known && n > 0 && !right_one.empty()) keep_repeated(best, have, limit, "", right_one, n);
            break;
        case CursorMove::rewrite:
            if (at.col_known && n > 0 && rewrite) {
                std::string again;
                if (rewrite(row, at.col, col, have ? std::min(limit, best.size()) : limit, again))
                    keep_shorter(best, have, limit, again);
            }
            break;
        case CursorMove::left_n:
            if (at.col_known && n < 0) {
                const std::string l = left(-n);
                if (!l.empty()) keep_shorter(best, have, limit, l);
            }
            break;
        case CursorMove::left_ones:
            if (at.col_known && n < 0 && !left_one.empty()) keep_repeated(best, have, limit, "", left_one, -n);
            break;
        default: break;  // the vertical ones
        }
    }
    return have;
}

std::string CursorMoves::way_to(const CursorPlace& at, int row, int col, const Rewrite& rewrite) const {
    if (at.is(row, col)) return std::string();
    std::string best = to(row, col);
    if (!at.row_known) return best;
    std::string way;
    if (row != at.row) {
        way = vertical(at.row, row, best.size());
        if (way.empty()) return best;
    }
    if (way.size() >= best.size()) return best;
    std::string rest;
    if (!along(at, row, col, best.size() - way.size(), rewrite, rest)) return best;
    return way + rest;
}

bool CursorMoves::rewrite_may_follow(const CursorPlace& at, int row, int col, std::string& vertical) const {
    vertical.clear();
    if (!at.row_known || !at.col_known || col <= at.col || !allows(CursorMove::rewrite)) return false;
    if (row == at.row) return true;
    const size_t absolute = to(row, col).size();
    vertical = this->vertical(at.row, row, absolute);
    return !vertical.empty() && vertical.size() < absolute;
}
