// The terminal's drawing of the LCD: every pixel comes back from the text,
// only changed cells are written again, a small terminal gets a request.
#include <gtest/gtest.h>

#include <cstring>

#include "frontends/quadrant_text.h"
#include "platform/linux/terminal_screen.h"

namespace {

// Plays the painter's output on a grid of characters: cursor moves,
// screen clears and printed characters, nothing else.
struct FakeTerminal {
    int cols, rows;
    std::vector<std::vector<std::string>> cells;
    int x = 0, y = 0;
    int written = 0;  // characters printed
    FakeTerminal(int c, int r) : cols(c), rows(r), cells(r, std::vector<std::string>(c, " ")) {}
    // Grid, cursor and count carry over between calls, so the output of changes() lands on what
    // full() drew before it.
    void play(const std::string& out) {
        for (size_t i = 0; i < out.size();) {
            if (out[i] == '\x1b') {
                // Skips the Esc and the character after it, then runs to the first letter, which
                // is the command; commands other than H and J are passed over without effect.
                size_t j = i + 2;
                while (j < out.size() && !std::isalpha(static_cast<unsigned char>(out[j]))) ++j;
                std::string args = out.substr(i + 2, j - i - 2);
                char cmd = out[j];
                if (cmd == 'H') {
                    // A bare H has no numbers for sscanf to store, so these defaults send the
                    // cursor home. Positions in the sequence count from 1, x and y from 0.
                    int r = 1, c = 1;
                    std::sscanf(args.c_str(), "%d;%d", &r, &c);
                    y = r - 1;
                    x = c - 1;
                } else if (cmd == 'J') {
                    for (auto& row : cells) row.assign(cols, " ");
                }
                i = j + 1;
            } else if (out[i] == '\r') {
                x = 0;
                ++i;
            } else if (out[i] == '\n') {
                // Only the row changes, as on a raw terminal: without a \r as well, the next
                // character would land in the old column.
                ++y;
                ++i;
            } else {
                unsigned char c = static_cast<unsigned char>(out[i]);
                size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
                // Characters outside the grid are dropped, not wrapped, yet still move the cursor
                // and count as written.
                if (y < rows && x < cols) cells[y][x] = out.substr(i, n);
                ++x;
                ++written;
                i += n;
            }
        }
    }
    std::string text() const {
        std::string s;
        for (const auto& row : cells) {
            for (const auto& c : row) s += c;
            s += "\n";
        }
        return s;
    }
};

}  // namespace

TEST(TerminalScreen, EveryPixelComesBackFromTheCells) {
    uint8_t lcd[1920];
    // The shifted term keeps the bytes from repeating every 256, so a misplaced stretch of the
    // picture would show.
    for (int i = 0; i < 1920; ++i) lcd[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    lcd[0] = 0x01;     // the upper-left pixel alone
    lcd[1919] = 0x80;  // the lower-right pixel alone
    TerminalPainter p;
    FakeTerminal t(130, 40);
    t.play(p.full(130, 40, lcd));
    ASSERT_TRUE(p.fits());
    // The frame is centred: (130 - 122) / 2 = 4 columns and (40 - 34) / 2 = 3 rows.
    EXPECT_EQ(p.frame_left(), 4);
    EXPECT_EQ(p.frame_top(), 3);
    std::string why;
    Screen s = e2e::lcd_in_text(t.text(), why);
    ASSERT_TRUE(s.valid) << why;
    Screen expected = Screen::from_lcd(lcd);
    EXPECT_EQ(s.ink, expected.ink);
    EXPECT_EQ(s.pixel(0, 0), 1);
    EXPECT_EQ(s.pixel(1, 0), 0);
    EXPECT_EQ(s.pixel(239, 63), 1);
}

TEST(TerminalScreen, OnlyChangedCellsAreWritten) {
    uint8_t lcd[1920] = {};
    TerminalPainter p;
    FakeTerminal t(122, 34);
    t.play(p.full(122, 34, lcd));
    // Forgets the characters of the full paint, so that the count below is that of the changes
    // alone.
    t.written = 0;
    EXPECT_EQ(p.changes(lcd), "");
    lcd[30 * 10 + 2] |= 0x02;  // pixel (17, 10): cell (8, 5), upper right
    // Byte 29 starts at x = 232, so bits 6 and 7 are x = 238 and 239; on an odd row they fill the
    // lower half, 4 + 8 = 12.
    lcd[30 * 63 + 29] |= 0xC0;  // pixels (238, 63) and (239, 63): one cell
    t.play(p.changes(lcd));
    EXPECT_EQ(t.written, 2);
    // The terminal is exactly the frame's size, so the 1 + steps over the border.
    EXPECT_EQ(t.cells[1 + 5][1 + 8], "\u259D");
    EXPECT_EQ(t.cells[1 + 31][1 + 119], "\u2584");
    std::string why;
    Screen s = e2e::lcd_in_text(t.text(), why);
    ASSERT_TRUE(s.valid) << why;
    EXPECT_EQ(s.ink, Screen::from_lcd(lcd).ink);
}

TEST(TerminalScreen, TooSmallATerminalGetsARequest) {
    uint8_t lcd[1920];
    // With all pixels set, any part of the LCD drawn would contain a full block, which the search
    // below rules out.
    std::memset(lcd, 0xFF, sizeof lcd);
    TerminalPainter p;
    std::string out = p.full(121, 34, lcd);
    EXPECT_FALSE(p.fits());
    EXPECT_NE(out.find("at least 122 x 34"), std::string::npos) << out;
    EXPECT_NE(out.find("121 x 34"), std::string::npos) << out;
    EXPECT_EQ(out.find("\u2588"), std::string::npos);
    EXPECT_EQ(p.changes(lcd), "");
    // The same painter recovers with the next full paint at a sufficient size.
    p.full(122, 34, lcd);
    EXPECT_TRUE(p.fits());
}
