// The terminal's drawing of the LCD: every pixel comes back from the text,
// only changed cells are written again, a small terminal gets a request.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "frontends/quadrant_text.h"
#include "platform/linux/terminal/quadrant_painter.h"
#include "support/model_terminal.h"

TEST(TerminalScreen, EveryPixelComesBackFromTheCells) {
    uint8_t lcd[1920];
    for (int i = 0; i < 1920; ++i) lcd[i] = static_cast<uint8_t>(i * 37 + (i >> 3));
    lcd[0] = 0x01;     // the upper-left pixel alone
    lcd[1919] = 0x80;  // the lower-right pixel alone
    QuadrantPainter p;
    model::Terminal t(130, 40, false);
    t.feed(p.full(130, 40, lcd));
    ASSERT_TRUE(p.fits());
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
    QuadrantPainter p;
    model::Terminal t(122, 34, false);
    t.feed(p.full(122, 34, lcd));
    t.printed = 0;
    EXPECT_EQ(p.changes(lcd), "");
    lcd[30 * 10 + 2] |= 0x02;  // pixel (17, 10): cell (8, 5), upper right
    lcd[30 * 63 + 29] |= 0xC0;  // pixels (238, 63) and (239, 63): one cell
    t.feed(p.changes(lcd));
    EXPECT_EQ(t.printed, 2);
    EXPECT_EQ(t.at(1 + 5, 1 + 8), 0x259Du);
    EXPECT_EQ(t.at(1 + 31, 1 + 119), 0x2584u);
    std::string why;
    Screen s = e2e::lcd_in_text(t.text(), why);
    ASSERT_TRUE(s.valid) << why;
    EXPECT_EQ(s.ink, Screen::from_lcd(lcd).ink);
}

TEST(TerminalScreen, TooSmallATerminalGetsARequest) {
    uint8_t lcd[1920];
    std::memset(lcd, 0xFF, sizeof lcd);
    QuadrantPainter p;
    std::string out = p.full(121, 34, lcd);
    EXPECT_FALSE(p.fits());
    EXPECT_NE(out.find("at least 122 x 34"), std::string::npos) << out;
    EXPECT_NE(out.find("121 x 34"), std::string::npos) << out;
    EXPECT_EQ(out.find("\u2588"), std::string::npos);
    EXPECT_EQ(p.changes(lcd), "");
    p.full(122, 34, lcd);
    EXPECT_TRUE(p.fits());
}

// Random changes of every kind, played on a terminal: after each the
// terminal shows the LCD, whatever ways between the cells were taken.
TEST(TerminalScreen, EveryWayBetweenCellsLandsRight) {
    std::mt19937 rng(7);
    uint8_t lcd[1920];
    for (uint8_t& b : lcd) b = static_cast<uint8_t>(rng() & rng());
    for (bool plain_lf : {true, false}) {
        QuadrantPainter p;
        p.set_plain_line_feed(plain_lf);
        model::Terminal t(126, 36, false);
        t.feed(p.full(126, 36, lcd));
        for (int step = 0; step < 400; ++step) {
            switch (rng() % 4) {
            case 0:  // a few pixels anywhere
                for (int k = rng() % 6; k >= 0; --k) lcd[rng() % 1920] ^= static_cast<uint8_t>(1 << (rng() % 8));
                break;
            case 1: {  // a bar 9 pixels high, as the cursor
                int x = static_cast<int>(rng() % 240), y0 = static_cast<int>(rng() % 55);
                for (int y = y0; y < y0 + 9; ++y) lcd[y * 30 + x / 8] ^= static_cast<uint8_t>(1 << (x % 8));
                break;
            }
            case 2: {  // a block of text, as a typed glyph
                int x0 = static_cast<int>(rng() % 29), y0 = static_cast<int>(rng() % 55);
                for (int y = y0; y < y0 + 9; ++y) lcd[y * 30 + x0] = static_cast<uint8_t>(rng());
                break;
            }
            default:  // the text moved by a row, as a scroll
                std::memmove(lcd, lcd + 270, 1620 - 270);
                break;
            }
            if (step % 50 == 49) p.forget_cursor();
            t.feed(p.changes(lcd));
            ASSERT_EQ(t.faults(), 0) << "step " << step;
            std::string why;
            Screen s = e2e::lcd_in_text(t.text(), why);
            ASSERT_TRUE(s.valid) << why;
            ASSERT_EQ(s.ink, Screen::from_lcd(lcd).ink) << "step " << step << (plain_lf ? " with" : " without")
                                                        << " plain line feeds";
        }
    }
}

// The cursor bar moved by one character in a line of text: ten cells
// change, and the way between them costs little more than the cells.
TEST(TerminalScreen, ACursorMoveCostsLittleMoreThanItsCells) {
    uint8_t lcd[1920] = {};
    auto bar = [&](int x, bool on) {
        for (int y = 9; y < 18; ++y) {
            uint8_t& b = lcd[y * 30 + x / 8];
            b = static_cast<uint8_t>(on ? b | 1 << (x % 8) : b & ~(1 << (x % 8)));
        }
    };
    // Glyph-like ink in the text row around the bar.
    for (int y = 9; y < 17; ++y)
        for (int x = 3; x < 120; ++x)
            if ((x % 9) != 2 && (x * 7 + y * 3) % 5 == 0) lcd[y * 30 + x / 8] |= static_cast<uint8_t>(1 << (x % 8));
    QuadrantPainter p;
    p.set_plain_line_feed(true);
    model::Terminal t(140, 45, false);
    bar(29, true);
    t.feed(p.full(140, 45, lcd));
    bar(29, false);
    bar(38, true);
    t.feed(p.changes(lcd));  // the cursor's place is known from here on
    bar(38, false);
    bar(47, true);
    const std::string out = p.changes(lcd);
    t.feed(out);
    EXPECT_EQ(t.faults(), 0);
    EXPECT_LE(out.size(), 50u) << out;
    std::string why;
    EXPECT_EQ(e2e::lcd_in_text(t.text(), why).ink, Screen::from_lcd(lcd).ink) << why;
}
