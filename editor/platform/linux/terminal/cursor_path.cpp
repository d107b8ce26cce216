// Choosing the terminal cursor's way between two cells.
#include "platform/linux/terminal/cursor_path.h"

#include <algorithm>
#include <cstdio>

namespace {

// Finds the cheapest byte sequence that takes the cursor from one cell to another. choose measures
// the absolute move first, then looks for a vertical part and a part along the row that together
// stay below that size; append_part turns the chosen parts into bytes. Since ways are compared by
// size before they are built, each size calculation must agree with the string built for the same
// move. The methods change neither the move settings nor the cursor place, so the caller has to
// record the new position itself.
std::string ecma_move(int row, int col) {
    char buf[32];
    // Rows and columns are 0-based here but 1-based in the sequence: (0, 0) becomes ESC[1;1H.
    std::snprintf(buf, sizeof buf, "\x1b[%d;%dH", row + 1, col + 1);
    return buf;
}

// ECMA-48's control sequence "CSI n X", with n left out when it is 1.
std::string ecma_csi(int n, char final) {
    char buf[16];
    // relative_size counts on this short form: n = 1 takes 3 bytes (ESC[C), n = 12 takes 5
    // (ESC[12C).
    if (n == 1)
        std::snprintf(buf, sizeof buf, "\x1b[%c", final);
    else
        std::snprintf(buf, sizeof buf, "\x1b[%d%c", n, final);
    return buf;
}

void append_repeated(std::string& out, const std::string& s, int n) {
    for (int i = 0; i < n; ++i) out += s;
}

constexpr unsigned bit(CursorMove m) { return 1u << static_cast<unsigned>(m); }

int digits(int v) {
    int n = 1;
    // Counts decimal digits of a value that is not negative: 120 goes to 12, then 1, giving 3; 0
    // gives 1.
    for (; v >= 10; v /= 10) ++n;
    return n;
}

}  // namespace

unsigned CursorMoves::allowed_mask() const {
    // Built once per choice, so that along_part can test for another move without searching the
    // list again. The mask loses the order, which is why ties are still settled by walking
    // allowed.
    unsigned mask = 0;
    for (CursorMove m : allowed) mask |= bit(m);
    return mask;
}

bool CursorMoves::allows(CursorMove m) const { return std::find(allowed.begin(), allowed.end(), m) != allowed.end(); }

std::string CursorMoves::to(int row, int col) const {
    std::string s = caps ? caps->move_to(row, col) : std::string();
    // With neither a sequence from caps nor the fallback, the result is empty and to_size gives 0.
    return s.empty() && ecma48_fallback ? ecma_move(row, col) : s;
}

size_t CursorMoves::to_size(int row, int col) const {
    const size_t s = caps ? caps->move_to_size(row, col) : 0;
    // The 4 are ESC, [, ; and H. For (9, 79) the sequence is ESC[10;80H: 4 + 2 + 2 = 8 bytes.
    return s == 0 && ecma48_fallback ? 4u + static_cast<size_t>(digits(row + 1) + digits(col + 1)) : s;
}

// A parameterised move by n: the terminal's own, else ECMA-48's when
// that is asked for; empty when the move is not allowed.
std::string CursorMoves::relative(CursorMove m, int n) const {
    if (!allows(m)) return std::string();
    std::string s;
    // Right is the default for both the final letter and the switch, so a new parameterised move
    // needs its own case here and in relative_size.
    char final = 'C';
    switch (m) {
    case CursorMove::left_n: final = 'D'; if (caps) s = caps->left(n); break;
    case CursorMove::down_n: final = 'B'; if (caps) s = caps->down(n); break;
    case CursorMove::up_n: final = 'A'; if (caps) s = caps->up(n); break;
    default: if (caps) s = caps->right(n); break;
    }
    return s.empty() && ecma48_fallback ? ecma_csi(n, final) : s;
}

// Its size, the same move's.
size_t CursorMoves::relative_size(CursorMove m, int n) const {
    if (!allows(m)) return 0;
    size_t s = 0;
    if (caps) {
        switch (m) {
        case CursorMove::left_n: s = caps->left_size(n); break;
        case CursorMove::down_n: s = caps->down_size(n); break;
        case CursorMove::up_n: s = caps->up_size(n); break;
        default: s = caps->right_size(n); break;
        }
    }
    // Mirrors ecma_csi: 3 fixed bytes plus the digits of n, which is left out when it is 1.
    return s == 0 && ecma48_fallback ? (n == 1 ? 3u : 3u + static_cast<size_t>(digits(n))) : s;
}

std::string CursorMoves::right(int n) const { return relative(CursorMove::right_n, n); }
std::string CursorMoves::left(int n) const { return relative(CursorMove::left_n, n); }
std::string CursorMoves::down(int n) const { return relative(CursorMove::down_n, n); }
std::string CursorMoves::up(int n) const { return relative(CursorMove::up_n, n); }

// The cheapest way up or down from from_row to row, in the column the
// cursor stands in, shorter than limit bytes: the first allowed move of
// the least size.  A parameterised move that the terminal lacks (empty)
// is taken as found and empty, which way_to takes as none.
CursorMoves::Part CursorMoves::vertical_part(int from_row, int row, size_t limit, unsigned mask) const {
    const int d = row - from_row;
    Part best;
        auto keep = [&](CursorMove m, int n, size_t size) {
        // The strict comparison keeps the earlier move on a tie, which makes the order of allowed
        // the order of preference.
        if (size < limit && (!best.found || size < best.size)) best = {m, n, size, true};
    };
    for (CursorMove m : allowed) {
        if (d > 0 && m == CursorMove::down_n)
            keep(m, d, (mask & bit(m)) ? relative_size(m, d) : 0);
        else if (d > 0 && m == CursorMove::down_ones && !down_one.empty())
            keep(m, d, down_one.size() * static_cast<size_t>(d));
        else if (d < 0 && m == CursorMove::up_n)
            keep(m, -d, (mask & bit(m)) ? relative_size(m, -d) : 0);
        else if (d < 0 && m == CursorMove::up_ones && !up_one.empty())
            keep(m, -d, up_one.size() * static_cast<size_t>(-d));
    }
    return best;
}

std::string CursorMoves::vertical(int from_row, int row, size_t limit) const {
    std::string out;
    const Part p = vertical_part(from_row, row, limit, allowed_mask());
    if (p.found) append_part(out, p, 0, std::string());
    return out;
}

// The cheapest way along row `row` from at's column to col, shorter than
// limit bytes; not found when there is none.  Cells written again are put
// in again.
CursorMoves::Part CursorMoves::along_part(const CursorPlace& at, int row, int col, size_t limit,
                                          const Rewrite& rewrite, unsigned mask, std::string& again) const {
    Part best;
    // Already in the column: a found part of size 0, which way_to adds no bytes for.
    if (at.col_known && col == at.col) {
        best.found = true;
        best.move = CursorMove::right_n;
        return best;
    }
    // Means something only when at.col_known; the cases that use n test that first, while column
    // and row_start also work from an unknown column.
    const int n = col - at.col;
        auto keep = [&](CursorMove m, int count, size_t size) {
        if (size < limit && (!best.found || size < best.size)) best = {m, count, size, true};
    };
    for (CursorMove m : allowed) {
        switch (m) {
        case CursorMove::column:
            if (caps) {
                const size_t size = caps->column_size(col);
                if (size > 0) keep(m, col, size);
            }
            break;
        case CursorMove::row_start:
            if (row_start.empty()) break;
            if (col == 0) {
                keep(m, 0, row_start.size());
            } else {
                // The single steps are tried only when the parameterised move gives no size. The
                // sign of n tells append_part which was taken: for column 5, n = 5 means one move
                // right by 5, n = -5 means five steps.
                const size_t r = (mask & bit(CursorMove::right_n)) ? relative_size(CursorMove::right_n, col) : 0;
                if (r > 0) keep(m, col, row_start.size() + r);
                else if (!right_one.empty() && (mask & bit(CursorMove::right_ones)))
                    keep(m, -col, row_start.size() + right_one.size() * static_cast<size_t>(col));
            }
            break;
        case CursorMove::right_n:
            if (at.col_known && n > 0) {
                const size_t r = relative_size(m, n);
                if (r > 0) keep(m, n, r);
            }
            break;
        case CursorMove::right_ones:
            if (at.col_known && n > 0 && !right_one.empty()) keep(m, n, right_one.size() * static_cast<size_t>(n));
            break;
        case CursorMove::rewrite:
            if (at.col_known && n > 0 && rewrite) {
                again.clear();
                // The rewrite gets the best size so far as its limit, so it can stop early once it
                // cannot win. If a later move beats it, again stays filled but is not used.
                if (rewrite(row, at.col, col, best.found ? std::min(limit, best.size) : limit, again))
                    keep(m, n, again.size());
            }
            break;
        case CursorMove::left_n:
            if (at.col_known && n < 0) {
                const size_t l = relative_size(m, -n);
                if (l > 0) keep(m, -n, l);
            }
            break;
        case CursorMove::left_ones:
            if (at.col_known && n < 0 && !left_one.empty()) keep(m, -n, left_one.size() * static_cast<size_t>(-n));
            break;
        default: break;  // the vertical ones
        }
    }
    return best;
}

// A part put together: for row_start, n > 0 is the parameterised move
// right by n after it, n < 0 the single steps.
void CursorMoves::append_part(std::string& out, const Part& p, int col, const std::string& again) const {
        switch (p.move) {
    case CursorMove::down_ones: append_repeated(out, down_one, p.n); break;
    case CursorMove::up_ones: append_repeated(out, up_one, p.n); break;
    case CursorMove::right_ones: append_repeated(out, right_one, p.n); break;
    case CursorMove::left_ones: append_repeated(out, left_one, p.n); break;
    // caps needs no test here, because along_part picks this move only when caps is set.
    case CursorMove::column: out += caps->column(col); break;
    case CursorMove::rewrite: out += again; break;
    case CursorMove::row_start:
        out += row_start;
        if (p.n > 0) out += relative(CursorMove::right_n, p.n);
        else append_repeated(out, right_one, -p.n);
        break;
    default:
        if (p.size > 0) out += relative(p.move, p.n);
        break;
    }
}

// The way chosen: the absolute move unless a relative one (the vertical
// part, then the part along the row) is strictly shorter.
CursorMoves::Choice CursorMoves::choose(const CursorPlace& at, int row, int col, const Rewrite& rewrite,
                                        std::string& again) const {
    Choice c;
    // This size is the limit for everything below. If it is 0, no relative way can be shorter and
    // the choice stays absolute.
    c.size = to_size(row, col);
    if (!at.row_known) return c;
    const unsigned mask = allowed_mask();
    if (row != at.row) {
        c.vertical = vertical_part(at.row, row, c.size, mask);
        // Size 0 here means a move without a sequence, so the absolute move stands.
        if (!c.vertical.found || c.vertical.size == 0) return c;
    }
    // Keeps the subtraction below from reaching zero or wrapping around, as size_t is unsigned.
    if (c.vertical.size >= c.size) return c;
    // From (4, 10) to (5, 12) the absolute ESC[6;13H takes 7 bytes. ESC[B uses 3, leaving a limit
    // of 4; ESC[2C takes exactly 4, so it is not shorter and the absolute move stays.
    c.along = along_part(at, row, col, c.size - c.vertical.size, rewrite, mask, again);
    if (!c.along.found) return c;
    c.absolute = false;
    c.size = c.vertical.size + c.along.size;
    return c;
}

std::string CursorMoves::way_to(const CursorPlace& at, int row, int col, const Rewrite& rewrite) const {
    if (at.is(row, col)) return std::string();
    std::string again;
    const Choice c = choose(at, row, col, rewrite, again);
    if (c.absolute) return to(row, col);
    std::string out;
    // The vertical part goes first: it keeps the column, and rewritten cells belong to the target
    // row.
    if (c.vertical.found) append_part(out, c.vertical, col, again);
    if (c.along.size > 0) append_part(out, c.along, col, again);
    return out;
}

size_t CursorMoves::way_size(const CursorPlace& at, int row, int col) const {
    if (at.is(row, col)) return 0;
    std::string again;
    // With an empty Rewrite that move is skipped, so way_to may come out shorter when given one.
    return choose(at, row, col, Rewrite(), again).size;
}

bool CursorMoves::rewrite_may_follow(const CursorPlace& at, int row, int col, std::string& vertical) const {
    vertical.clear();
    // The conditions under which along_part would try a rewrite: it only goes right, from a known
    // column.
    if (!at.row_known || !at.col_known || col <= at.col || !allows(CursorMove::rewrite)) return false;
    if (row == at.row) return true;
        const size_t absolute = to_size(row, col);
    // Uses the same limit as choose, so both pick the same vertical part. this-> is needed because
    // the parameter hides the method's name.
    vertical = this->vertical(at.row, row, absolute);
    return !vertical.empty() && vertical.size() < absolute;
}
