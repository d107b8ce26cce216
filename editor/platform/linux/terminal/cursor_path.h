// The terminal cursor's way from where the painter last left it to the
// next cell it writes: the one choice both painters make between cells.
// A painter keeps a CursorPlace and describes in a CursorMoves which moves
// it lets the cursor take, and in which order it prefers them when two
// cost the same; way_to gives the bytes of the cheapest way.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/linux/terminal/terminal_caps.h"

// Where the terminal's cursor is, as far as the painter knows: after a
// character of unknown width its row is known but not its column; after
// something else wrote to the terminal, neither.
struct CursorPlace {
    bool row_known = false, col_known = false;
    int row = 0, col = 0;  // 0-based

    void forget() { *this = CursorPlace(); }
    void set(int r, int c) {
        row_known = col_known = true;
        row = r;
        col = c;
    }
    bool is(int r, int c) const { return row_known && col_known && row == r && col == c; }
};

// The kinds of move besides the absolute one (which is always allowed).
enum class CursorMove {
    down_n,      // "cursor down n rows"
    down_ones,   // the painter's one-row step down, repeated
    up_n,        // "cursor up n rows"
    up_ones,     // the painter's one-row step up, repeated
    column,      // "cursor to column"
    row_start,   // to the row's first column, then right
    right_n,     // "cursor right n"
    right_ones,  // the one-column step right, repeated
    rewrite,     // the cells in between written again (the painter's)
    left_n,      // "cursor left n"
    left_ones,   // the one-column step left, repeated
};

struct CursorMoves {
    // The terminal's sequences; null: ECMA-48's.
    const TerminalCaps* caps = nullptr;
    // A parameterised sequence that caps lacks is ECMA-48's (else that
    // move is not taken); the absolute move is then always ECMA-48's too.
    bool ecma48_fallback = false;
    // The single steps; an empty one is not taken.
    std::string row_start, right_one, left_one, down_one, up_one;
    // The moves allowed, in the order preferred between equal costs.
    std::vector<CursorMove> allowed;

    // The bytes of the cells of terminal row `row` from column `from` up to
    // `to` (not included) as they are shown, appended to out; false when
    // they cannot be written again or would take limit bytes or more.
    using Rewrite = std::function<bool(int row, int from, int to, size_t limit, std::string& out)>;

    // The absolute move to (row, col).
    std::string to(int row, int col) const;
    // The cheapest way from `at` to (row, col): the absolute move unless a
    // relative one is strictly shorter.  rewrite may be empty.
    std::string way_to(const CursorPlace& at, int row, int col, const Rewrite& rewrite = Rewrite()) const;
    // Whether way_to would weigh the cells written again on the way from
    // `at` to (row, col), after the move to row `row` put in vertical
    // (empty when on the same row): then it takes them when they are
    // shorter than the rest of the way it finds without them.
    bool rewrite_may_follow(const CursorPlace& at, int row, int col, std::string& vertical) const;
    // The size of way_to(at, row, col) without cells written again, found
    // without putting it together.
    size_t way_size(const CursorPlace& at, int row, int col) const;
    // The parameterised relative moves by n; empty when not allowed.
    std::string right(int n) const;
    std::string left(int n) const;
    std::string down(int n) const;
    std::string up(int n) const;

private:
    // A way is weighed by the sizes of its parts, and only the cheapest is
    // put together.  A part: which move, how many times or by how much,
    // its size.
    struct Part {
        CursorMove move = CursorMove::column;
        int n = 0;
        size_t size = 0;
        bool found = false;
    };

    struct Choice {
        bool absolute = true;
        Part vertical, along;
        size_t size = 0;
    };
    Choice choose(const CursorPlace& at, int row, int col, const Rewrite& rewrite, std::string& again) const;
    size_t to_size(int row, int col) const;
    size_t relative_size(CursorMove m, int n) const;
    unsigned allowed_mask() const;
    bool allows(CursorMove m) const;
    std::string relative(CursorMove m, int n) const;
    std::string vertical(int from_row, int row, size_t limit) const;
    Part vertical_part(int from_row, int row, size_t limit, unsigned mask) const;
    Part along_part(const CursorPlace& at, int row, int col, size_t limit, const Rewrite& rewrite, unsigned mask,
                    std::string& again) const;
    void append_part(std::string& out, const Part& p, int col, const std::string& again) const;
};
