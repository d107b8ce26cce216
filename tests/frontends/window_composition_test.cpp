// What an input method composes, as the window draws it over the LCD: read
// back through the test font, cell by cell, with the input method's cursor
// as the bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "frontends/e2e_support.h"
#include "platform/linux/window/window_composition.h"

namespace {

using namespace e2e;

// The composition alone, as an LCD: what it covers, inked or not.
Screen composition_at(const std::string& utf8, int cursor, int cursor_x, int cursor_y) {
    window_composition_set(utf8, cursor);
    window_composition_place(cursor_x, cursor_y);
    std::vector<uint8_t> bytes = lcd_bytes([](int x, int y) {
        bool ink;
        return window_composition_covers(x, y, ink) && ink;
    });
    return Screen::from_lcd(bytes.data());
}

// The same with a clause selected, its pixels inverted back.
Screen clause_at(const std::string& utf8, int first, int length) {
    window_composition_set(utf8, -1, first, length);
    window_composition_place(0, 0);
    std::vector<uint8_t> bytes = lcd_bytes([&](int x, int y) {
        bool ink;
        if (!window_composition_covers(x, y, ink)) return false;
        const int col = (x - 2) / 9;
        const bool in_clause = y < 9 && x % 9 != 2 && col >= first && col < first + length;
        return ink != in_clause;
    });
    return Screen::from_lcd(bytes.data());
}

std::string repeated(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

}  // namespace

TEST(WindowComposition, DrawsFromTheCursorBarInTheEditorsGlyphs) {
    Machine m;
    const char* kept = std::getenv("MIBR_ROOT");
    const std::string keep = kept ? kept : "";
    setenv("MIBR_ROOT", m.root().c_str(), 1);
    const std::string ka = "\u304B", na = "\u306A";
    struct Case {
        const char* what;
        std::string text;
        int cursor, col, row;               // the input method's cursor; the cursor bar's cell
        std::vector<std::string> rows;      // rows 0-6 as read back
        int bar_row, bar_col;               // -1: no bar
    } cases[] = {
        {"at the start", ka + na, 1, 0, 0, {ka + na}, 0, 1},
        {"after text", ka + na, 2, 3, 1, {"", "   " + ka + na}, 1, 5},
        {"on into the next row", repeated(ka, 4), 4, 24, 0,
         {std::string(24, ' ') + ka + ka, ka + ka}, 1, 2},
        {"the end of a full row", repeated(na, 2), 2, 24, 5, {"", "", "", "", "", std::string(24, ' ') + na + na},
         5, 26},
        {"no cursor given", ka, -1, 0, 0, {ka}, -1, -1},
        {"ASCII full-width, a space ideographic, no glyph 〓", "a b\U0001F600", 4, 0, 0,
         {"\uFF41\u3000\uFF42\u3013"}, 0, 4},
        // A question on the status row: the composition stays there, moved
        // left as far as it must.
        {"the status row", repeated(ka, 10), 10, 20, 6,
         {"", "", "", "", "", "", std::string(16, ' ') + repeated(ka, 10)}, 6, 26},
        // Longer than the text rows: the end shows, where the cursor is.
        {"too long", repeated(ka, 150) + repeated(na, 10), 160, 5, 2,
         {repeated(ka, 26), repeated(ka, 26), repeated(ka, 26), repeated(ka, 26), repeated(ka, 26),
          repeated(ka, 16) + repeated(na, 10)},
         5, 26},
        {"dropped", "", -1, 0, 0, {}, -1, -1},
    };
    for (const Case& c : cases) {
        Screen s = composition_at(c.text, c.cursor, 9 * c.col, 9 * c.row);
        for (int r = 0; r < 7; ++r)
            EXPECT_EQ(s.row(r), r < static_cast<int>(c.rows.size()) ? c.rows[r] : "") << c.what << ", row " << r;
        if (c.bar_row >= 0) {
            EXPECT_TRUE(s.cursor_at(c.bar_row, c.bar_col)) << c.what << "\n" << s.text();
        }
        int bars = 0;
        for (int r = 0; r < 7; ++r)
            for (int col = 0; col <= 26; ++col) bars += s.cursor_at(r, col);
        EXPECT_EQ(bars, c.bar_row >= 0 ? 1 : 0) << c.what << "\n" << s.text();
    }
    // The clause being converted is inverted: its cells read back as the
    // characters once inverted again; the bar's column stays clear, so no
    // bar shows.
    Screen s = clause_at("\u65E5\u672C\u8A9E\u3092", 0, 3);
    EXPECT_EQ(s.row(0), "\u65E5\u672C\u8A9E\u3092") << s.text();
    for (int col = 0; col <= 26; ++col) EXPECT_FALSE(s.cursor_at(0, col)) << col;
    // The underline, inverted under the clause, and not under を.
    bool ink = true;
    EXPECT_TRUE(window_composition_covers(3, 8, ink));
    EXPECT_FALSE(ink);
    EXPECT_TRUE(window_composition_covers(30, 8, ink));
    EXPECT_TRUE(ink);
    if (kept)
        setenv("MIBR_ROOT", keep.c_str(), 1);
    else
        unsetenv("MIBR_ROOT");
}
