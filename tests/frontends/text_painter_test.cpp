// The text painter against a model terminal: whatever the terminal's width
// for ambiguous characters, and for each terminfo entry, the screen holds
// every cell at its own column, the frame, and the cursor on the cursor's
// cell, after a full picture and after every change.  The quadrant
// picture's painter is checked through each entry's sequences too.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "support/model_terminal.h"
#include "platform/linux/terminal/terminal_caps.h"
#include "platform/linux/terminal/quadrant_painter.h"
#include "platform/linux/terminal/text_painter.h"
#include "platform/screen/lcd_text.h"
#include "platform/encoding/utf8.h"

#if MIBR_HAVE_TERMINAL

namespace {

LcdText blank_text() {
    LcdText t;
    for (auto& row : t.cells)
        for (uint32_t& u : row) u = lcd_text_blank;
    t.cursor_row = 0;
    t.cursor_col = 0;
    for (bool& c : t.continued) c = false;
    return t;
}

// Characters of every kind the LCD shows: kana, kanji and full-width forms
// (wide everywhere), and ambiguous ones (¶ ― ○ □ → Greek, Cyrillic, box
// drawing), and the blank.
const uint32_t palette[] = {0x3042, 0x65E5, 0x672C, 0xFF21, 0xFF41, 0x30AB, 0x00B6, 0x2015, 0x25CB,
                            0x25A1, 0x2192, 0x0391, 0x0416, 0x2500, 0x00A7, lcd_text_blank, lcd_text_blank};

std::string describe(const model::Terminal& t) {
    std::string out;
    for (int r = 0; r < t.rows; ++r) out += "|" + t.row_text(r) + "|\n";
    return out;
}

// The model's screen shows text inside the painter's frame.
// A terminal that cannot hide its cursor (vt100) leaves it shown.
bool can_hide_cursor = true;

::testing::AssertionResult shows(const model::Terminal& t, const TextPainter& p, const LcdText& text) {
    const int left = p.frame_left(), top = p.frame_top();
    for (int r = 0; r < lcd_text_rows; ++r) {
        const int y = top + 1 + r;
        if (t.at(y, left) != '|') return ::testing::AssertionFailure() << "left side of row " << r << "\n" << describe(t);
        const uint32_t side = text.continued[r] ? static_cast<uint32_t>(text_continued_mark) : '|';
        if (t.at(y, left + text_frame_cols - 1) != side)
            return ::testing::AssertionFailure() << "right side of row " << r << "\n" << describe(t);
        for (int c = 0; c < lcd_text_cols; ++c) {
            const int x = left + 1 + 2 * c;
            const uint32_t want = text.cells[r][c];
            const uint32_t second = t.width(want) == 2 ? model::wide_right_half : ' ';
            if (t.at(y, x) != want || t.at(y, x + 1) != second)
                return ::testing::AssertionFailure() << "cell " << r << "," << c << " holds U+" << std::hex << t.at(y, x)
                                                     << " U+" << t.at(y, x + 1) << ", not U+" << want << "\n"
                                                     << describe(t);
        }
    }
    const std::string rule = "+" + std::string(52, '-') + "+";
    for (int i = 0; i < text_frame_cols; ++i)
        if (t.at(top, left + i) != static_cast<uint32_t>(rule[i]) || t.at(top + 8, left + i) != static_cast<uint32_t>(rule[i]))
            return ::testing::AssertionFailure() << "frame\n" << describe(t);
    if (text.cursor_row < 0) {
        if (t.cursor_visible && can_hide_cursor) return ::testing::AssertionFailure() << "cursor shown with no cursor bar";
    } else {
        if (!t.cursor_visible) return ::testing::AssertionFailure() << "cursor hidden";
        if (t.row != top + 1 + text.cursor_row || t.col != left + 1 + 2 * text.cursor_col || t.pending_wrap)
            return ::testing::AssertionFailure() << "cursor at " << t.row << "," << t.col << ", not on cell "
                                                 << text.cursor_row << "," << text.cursor_col;
    }
    if (!t.unknown.empty()) return ::testing::AssertionFailure() << "unknown sequence " << t.unknown[0];
    if (t.off_screen != 0) return ::testing::AssertionFailure() << t.off_screen << " moves off the screen";
    return ::testing::AssertionSuccess();
}

struct Variant {
    const char* term;
    bool ambiguous_wide;
};

class TextPainterOn : public ::testing::TestWithParam<Variant> {
protected:
    void SetUp() override {
        if (!load_terminal_caps(GetParam().term, caps)) GTEST_SKIP() << "no terminfo entry for " << GetParam().term;
        can_hide_cursor = !caps.civis.empty();
    }
    TerminalCaps caps;
};

// Random screens and edits: single cells, runs, whole rows, the window
// scrolled up or down by one row, the cursor moved or gone, a 27th cell.
TEST_P(TextPainterOn, EveryPictureHoldsAfterEveryChange) {
    std::mt19937 rng(20);
    for (int size = 0; size < 3; ++size) {
        const int cols = size == 0 ? 54 : size == 1 ? 80 : 101, rows = size == 0 ? 9 : size == 1 ? 24 : 30;
        model::Terminal t(cols, rows, GetParam().ambiguous_wide);
        TextPainter p(caps);
        LcdText text = blank_text();
        auto pick = [&] { return palette[rng() % (sizeof palette / sizeof palette[0])]; };
        for (auto& row : text.cells)
            for (uint32_t& u : row) u = pick();
        t.feed(caps.smcup);
        t.feed(p.full(cols, rows, text));
        ASSERT_TRUE(shows(t, p, text)) << "full picture, " << cols << "x" << rows;
        for (int step = 0; step < 400; ++step) {
            switch (rng() % 7) {
            case 0: text.cells[rng() % 7][rng() % 26] = pick(); break;
            case 1: {
                const int r = rng() % 7, from = rng() % 26;
                for (int c = from; c < 26; ++c) text.cells[r][c] = pick();
                break;
            }
            case 2:  // scrolled up: a new bottom row of the window
                for (int r = 0; r < 5; ++r)
                    for (int c = 0; c < 26; ++c) text.cells[r][c] = text.cells[r + 1][c];
                for (int c = 0; c < 26; ++c) text.cells[5][c] = pick();
                break;
            case 3:  // scrolled down
                for (int r = 5; r > 0; --r)
                    for (int c = 0; c < 26; ++c) text.cells[r][c] = text.cells[r - 1][c];
                for (int c = 0; c < 26; ++c) text.cells[0][c] = pick();
                break;
            case 4:
                text.cursor_row = rng() % 8 == 0 ? -1 : static_cast<int>(rng() % 6);
                text.cursor_col = text.cursor_row < 0 ? -1 : static_cast<int>(rng() % 27);
                break;
            case 5: text.continued[6] = !text.continued[6]; break;
            default: break;  // nothing changed
            }
            t.feed(p.changes(text));
            ASSERT_TRUE(shows(t, p, text)) << "step " << step << ", " << cols << "x" << rows;
        }
    }
}

// Nothing changed, nothing sent; one changed cell costs a few bytes.
TEST_P(TextPainterOn, OnlyChangedCellsAreSent) {
    model::Terminal t(80, 24, GetParam().ambiguous_wide);
    TextPainter p(caps);
    LcdText text = blank_text();
    for (int c = 0; c < 20; ++c) text.cells[2][c] = 0x3042 + c;
    text.cursor_row = 2;
    text.cursor_col = 20;
    t.feed(p.full(80, 24, text));
    EXPECT_EQ(p.changes(text), "");
    text.cells[2][20] = 0x00B6;  // ¶ after the row
    text.cursor_col = 21;
    const std::string one = p.changes(text);
    t.feed(one);
    EXPECT_TRUE(shows(t, p, text));
    EXPECT_LE(one.size(), 12u);
    text.cursor_col = 19;  // the cursor moved, no cell changed
    const std::string moved = p.changes(text);
    t.feed(moved);
    EXPECT_TRUE(shows(t, p, text));
    EXPECT_LE(moved.size(), 6u);
}

// A changed candidate goes out whole: the row's every character, from its
// first cell on, in one piece of output; any other row only its change.
TEST_P(TextPainterOn, AWholeRowIsWrittenWholeWhenOneCellChanges) {
    model::Terminal t(80, 24, GetParam().ambiguous_wide);
    TextPainter p(caps);
    LcdText text = blank_text();
    const uint32_t candidate[] = {0x65E5, 0x672C, 0x8A9E, 0xFF3F};  // 日本語＿
    for (int c = 0; c < 4; ++c) text.cells[6][c] = candidate[c];
    t.feed(p.full(80, 24, text));
    text.cells[6][2] = 0x3054;  // 日本ご＿
    const std::string whole = p.changes(text, 6);
    t.feed(whole);
    EXPECT_TRUE(shows(t, p, text));
    std::string expected;
    for (uint32_t u : {0x65E5u, 0x672Cu, 0x3054u, 0xFF3Fu}) append_utf8(expected, u);
    EXPECT_NE(whole.find(expected), std::string::npos) << whole;
    // The same change elsewhere sends the one character.
    text.cells[6][2] = 0x8A9E;
    const std::string piece = p.changes(text);
    t.feed(piece);
    EXPECT_TRUE(shows(t, p, text));
    std::string kept;
    append_utf8(kept, 0x65E5);
    EXPECT_EQ(piece.find(kept), std::string::npos) << piece;
}

// A window scrolled by one row is scrolled in the terminal, in a scroll
// region or by a row deleted and one inserted, whichever the entry has: far
// fewer bytes than writing the six rows again, and the rows below the frame
// (the host's line) stay where they were.
TEST_P(TextPainterOn, AScrolledWindowIsScrolledNotRewritten) {
    TerminalCaps region_only = caps, lines_only = caps;
    region_only.il1 = region_only.dl1 = "";
    lines_only.csr = "";
    for (const TerminalCaps* c : {&caps, &region_only, &lines_only}) {
        const bool lines = c == &lines_only;
        if (lines ? c->il1.empty() || c->dl1.empty() : c->csr.empty()) continue;
        SCOPED_TRACE(c == &caps ? "as the entry is" : lines ? "rows deleted and inserted" : "scroll region");
        model::Terminal t(80, 24, GetParam().ambiguous_wide);
        TextPainter p(*c);
        LcdText text = blank_text();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 21; ++c) text.cells[r][c] = 0xFF41 + (r + c) % 26;
        t.feed(p.full(80, 24, text));
        const int below = p.frame_top() + text_frame_rows;
        t.feed(caps.move_to(below, p.frame_left()) + "host line" + caps.move_to(23, 0) + "last");
        for (int step = 0; step < 2; ++step) {   // up, then down
            const bool up = step == 0;
            for (int i = 0; i < 5; ++i) {
                const int r = up ? i : 5 - i;
                for (int c = 0; c < 26; ++c) text.cells[r][c] = text.cells[up ? r + 1 : r - 1][c];
            }
            for (int c = 0; c < 21; ++c) text.cells[up ? 5 : 0][c] = 0x3042 + c + step;
            const std::string scrolled = p.changes(text);
            t.feed(scrolled);
            EXPECT_TRUE(shows(t, p, text));
            EXPECT_LT(scrolled.size(), 2 * 21 * 3u);
            EXPECT_EQ(t.row_text(below).substr(p.frame_left(), 9), "host line");
            EXPECT_EQ(t.row_text(23).substr(0, 4), "last");
        }
    }
}

TEST_P(TextPainterOn, TooSmallNamesTheSizeAndHowToLeave) {
    model::Terminal t(53, 24, GetParam().ambiguous_wide);
    TextPainter p(caps);
    LcdText text = blank_text();
    text.cells[0][0] = 0x3042;
    const std::string message = p.full(53, 24, text);
    EXPECT_FALSE(p.fits());
    EXPECT_NE(message.find("54 x 9"), std::string::npos);
    EXPECT_NE(message.find("53 x 24"), std::string::npos);
    EXPECT_NE(message.find("F3"), std::string::npos);
    EXPECT_EQ(p.changes(text), "");
    EXPECT_FALSE(TextPainter(caps).full(80, 8, text).empty());
    TextPainter q(caps);
    q.full(80, 8, text);
    EXPECT_FALSE(q.fits());
    // Grown: the whole picture at once.
    model::Terminal grown(54, 9, GetParam().ambiguous_wide);
    grown.feed(p.full(54, 9, text));
    EXPECT_TRUE(p.fits());
    EXPECT_TRUE(shows(grown, p, text));
}

INSTANTIATE_TEST_SUITE_P(Terminals, TextPainterOn,
                         ::testing::Values(Variant{"xterm-256color", false}, Variant{"xterm-256color", true},
                                           Variant{"tmux-256color", false}, Variant{"tmux-256color", true},
                                           Variant{"screen", false}, Variant{"screen", true},
                                           Variant{"vt100", false}),
                         [](const ::testing::TestParamInfo<Variant>& info) {
                             std::string name = info.param.term;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name + (info.param.ambiguous_wide ? "_AmbiguousWide" : "_AmbiguousNarrow");
                         });

// The quadrant picture (MIBR_TERMINAL=lcd) through each entry's own
// sequences: random LCD images, each changed a little, shown exactly.
class QuadrantPainterOn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        if (!load_terminal_caps(GetParam(), caps)) GTEST_SKIP() << "no terminfo entry for " << GetParam();
    }
    TerminalCaps caps;
};

TEST_P(QuadrantPainterOn, ShowsEveryImageExactly) {
    std::mt19937 rng(7);
    std::vector<uint8_t> lcd(1920);
    for (uint8_t& b : lcd) b = static_cast<uint8_t>(rng() % 4 == 0 ? rng() : 0);
    model::Terminal t(130, 40, false);
    QuadrantPainter p;
    p.use_caps(&caps);
    p.set_plain_line_feed(true);
    t.feed(p.full(130, 40, lcd.data()));
    for (int step = 0; step < 100; ++step) {
        for (int k = 0; k < 1 + static_cast<int>(rng() % 40); ++k) lcd[rng() % 1920] ^= static_cast<uint8_t>(1u << (rng() % 8));
        t.feed(p.changes(lcd.data()));
        ASSERT_TRUE(t.unknown.empty()) << t.unknown[0];
        for (int r = 0; r < terminal_lcd_rows; ++r)
            for (int c = 0; c < terminal_lcd_cols; ++c) {
                const std::string block = terminal_quadrant(terminal_cell_pixels(lcd.data(), c, r));
                model::Terminal one(1, 1, false);
                one.feed(block);
                ASSERT_EQ(t.at(p.frame_top() + 1 + r, p.frame_left() + 1 + c), one.at(0, 0))
                    << "step " << step << " cell " << r << "," << c;
            }
    }
}

// The quadrant blocks are of ambiguous width: that picture needs a terminal
// that draws them narrow.
INSTANTIATE_TEST_SUITE_P(Terminals, QuadrantPainterOn,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "vt100"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& ch : name)
                                 if (ch == '-') ch = '_';
                             return name;
                         });

TEST(SurelyWide, KanaKanjiAndFullWidthFormsOnly) {
    for (uint32_t u : {0x3000u, 0x3042u, 0x30F6u, 0x4E9Cu, 0x9ED1u, 0xFF21u, 0xFF5Eu, 0xFFE5u}) EXPECT_TRUE(surely_wide(u)) << std::hex << u;
    for (uint32_t u : {0x20u, 0xB6u, 0xA7u, 0x391u, 0x416u, 0x2015u, 0x2500u, 0x25CBu, 0x2192u, 0x203Au, 0xFFFDu})
        EXPECT_FALSE(surely_wide(u)) << std::hex << u;
}

}  // namespace

#endif
