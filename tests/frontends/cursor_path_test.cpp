// The cursor's way between two cells: the cheapest of the moves a painter
// allows, ties going to the one it names first, and every way landing on
// the cell it was chosen for.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/linux/terminal/cursor_path.h"
#include "support/model_terminal.h"

namespace {

// ECMA-48's sequences, with every single step a terminal has.
CursorMoves ecma48(std::vector<CursorMove> allowed) {
    CursorMoves m;
    m.ecma48_fallback = true;
    m.row_start = "\r";
    m.left_one = "\b";
    m.right_one = "\x1b[C";
    m.down_one = "\n";
    m.up_one = "\x1bM";
    m.allowed = allowed;
    return m;
}

using M = CursorMove;
const std::vector<CursorMove> every = {M::down_n, M::down_ones, M::up_n,    M::up_ones,  M::right_n,
                                       M::rewrite, M::left_n,   M::left_ones, M::row_start};

CursorPlace at(int row, int col) {
    CursorPlace p;
    p.set(row, col);
    return p;
}

TEST(CursorPath, TheCheapestAllowedWay) {
    CursorPlace row_only = at(4, 0);
    row_only.col_known = false;
    // Cells from column 30 on can be written again, one byte each.
    auto again = [](int, int from, int to, size_t limit, std::string& out) {
        if (from != 30) return false;
        out = std::string(static_cast<size_t>(to - from), 'x');
        return out.size() < limit;
    };
    struct Case {
        const char* what;
        std::vector<CursorMove> allowed;
        CursorPlace from;
        int row, col;
        std::string way;
    };
    const Case cases[] = {
        {"place unknown", every, CursorPlace(), 4, 10, "\x1b[5;11H"},
        {"already there", every, at(4, 10), 4, 10, ""},
        {"one right", every, at(4, 10), 4, 11, "\x1b[C"},
        {"two left", every, at(4, 10), 4, 8, "\b\b"},
        {"four left: a tie, the first named", every, at(4, 10), 4, 6, "\x1b[4D"},
        {"four left, backspaces named first", {M::left_ones, M::left_n}, at(4, 10), 4, 6, "\b\b\b\b"},
        {"to the row's start", every, at(4, 10), 4, 0, "\r"},
        {"one up", every, at(4, 10), 3, 10, "\x1bM"},
        {"three down", every, at(4, 10), 7, 10, "\n\n\n"},
        {"five down", every, at(4, 10), 9, 10, "\x1b[5B"},
        {"down and left", every, at(4, 10), 5, 9, "\n\b"},
        {"column unknown", every, row_only, 4, 3, "\r\x1b[3C"},
        {"no relative move allowed", {}, at(4, 10), 4, 8, "\x1b[5;9H"},
        {"no backspaces allowed", {M::left_n}, at(4, 10), 4, 8, "\x1b[2D"},
        {"a relative way as long as the absolute one", {M::right_ones}, at(0, 0), 0, 2, "\x1b[1;3H"},
        {"cells written again", every, at(4, 30), 4, 32, "xx"},
        {"cells written again cost too much", every, at(4, 30), 4, 36, "\x1b[6C"},
    };
    for (const Case& c : cases) {
        const CursorMoves m = ecma48(c.allowed);
        EXPECT_EQ(m.way_to(c.from, c.row, c.col, again), c.way) << c.what;
    }
}

// Random places and cells on a terminal: the way played from the place
// puts the cursor on the cell, and is never longer than the absolute move.
TEST(CursorPath, EveryWayLandsOnItsCell) {
    std::mt19937 rng(3);
    for (const std::vector<CursorMove>& allowed : {every, std::vector<CursorMove>{M::row_start, M::up_ones},
                                                   std::vector<CursorMove>{M::left_ones, M::right_ones, M::down_ones}}) {
        const CursorMoves m = ecma48(allowed);
        model::Terminal t(140, 45, false);
        CursorPlace place;
        for (int step = 0; step < 2000; ++step) {
            const int row = static_cast<int>(rng() % 45), col = static_cast<int>(rng() % 140);
            const std::string way = m.way_to(place, row, col);
            EXPECT_LE(way.size(), m.to(row, col).size());
            t.feed(way);
            ASSERT_EQ(t.row, row) << "step " << step;
            ASSERT_EQ(t.col, col) << "step " << step;
            ASSERT_EQ(t.faults(), 0) << "step " << step;
            place.set(row, col);
            if (step % 7 == 0) place.col_known = false;
            if (step % 97 == 0) place.forget();
        }
    }
}

}  // namespace
