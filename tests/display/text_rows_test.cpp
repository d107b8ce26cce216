// Drawing rows of Shift-JIS text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "glyph_cells.h"
#include "platform/linux/test_hooks.h"
#include "support/harness.h"
#include "text/text_buffer.h"

using namespace glyph_cells;

namespace {

// Glyph numbers of the test font for some characters.
constexpr int g_A = 157, g_B = 158, g_C = 159, g_D = 160, g_X = 180, g_Y = 181, g_Z = 182;
// Letters are numbered without gaps, so Z at 182 is followed by a at 183, and the bare 161 in the
// tests below is E (157 + 4).
constexpr int g_a = 183, g_b = 184;
constexpr int g_mark = 145;    // the line-end mark

// Draws into the global FrameBuffer and reads cells back as glyph numbers. Cell c of row r has its
// left edge at x = 3 + 9 * c and its top at y = 9 * r.
class TextRows : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        memset(FrameBuffer, 0, frame_bytes);
        ViewState.top_line = 0;
        ViewState.cursor_line = 0;
        ViewState.cursor_x = 0;
        // Recording starts last, so port writes made by the reset do not count as a refresh.
        test_record_ports(true);
    }
    void TearDown() override { test_record_ports(false); }

    // Whether the LCD was copied since the last call.
    bool refreshed() {
        // Asking also starts a new record, so a second call in a row answers false until something
        // is copied again.
        bool any = !test_port_writes().empty();
        test_record_ports(true);
        return any;
    }

    void draw(const std::string& bytes, int row, int mode = whole_row_mode) {
        draw_count(bytes, row, mode, static_cast<int>(bytes.size()));
    }
    // The count is given apart from the string so that a test can leave bytes beyond the count, or
    // pass zero or a negative one.
    void draw_count(const std::string& bytes, int row, int mode, int count) {
        draw_text_row(reinterpret_cast<const uint8_t*>(bytes.c_str()), static_cast<int16_t>(count),
                      static_cast<int16_t>(row), static_cast<int16_t>(mode));
    }

    // The glyphs of the row's cells up to the last non-blank one.
    std::vector<int> cells(int row) {
        // Trailing blanks are dropped, so an empty row gives an empty list; blanks between glyphs
        // are kept.
        std::vector<int> out;
        for (int c = 0; c < 26; ++c) out.push_back(cell(row, c));
        while (!out.empty() && out.back() == blank) out.pop_back();
        return out;
    }

    // Constructed before SetUp and destroyed after TearDown, so it is there for all the drawing of
    // a test.
    TestFont font;
};

// A row is 9 pixel rows of 30 bytes, 270 in all. The result is a copy, so it can be compared after
// the row is drawn again.
std::vector<uint8_t> row_bytes(int row) {
    return std::vector<uint8_t>(FrameBuffer + 270 * row, FrameBuffer + 270 * row + 270);
}

}  // namespace

// Stops lie 36 pixels, or four cells, apart: 39, 75, 111 and so on. After "abc" the position is 3
// + 27 = 30, so the TAB goes to 39; after "abcd" it is already 39, so the TAB goes to 75.
TEST_F(TextRows, TabStops) {
    struct Case { std::string text; int x_of_last; };
    const Case cases[] = {
        {"\tX", 39},        // from the margin to the first stop
        {"\t\tX", 75},      // a TAB on a stop goes on to the next one
        {"abc\tX", 39},     // from x = 30
        {"abcd\tX", 75},    // from x = 39
        {"abcde\tX", 75},
        {"\t\t\t\t\tX", 183},
        {"\t\t\t\t\t\tX", 219},
    };
    for (const Case& c : cases) {
        memset(FrameBuffer, 0, frame_bytes);
        draw(c.text, 1);
        EXPECT_EQ(glyph_at(c.x_of_last, 9), g_X) << c.text;
        int inked = 0;
        for (int x = 3; x < 237; x += 9) inked += glyph_at(x, 9) != blank;
        // One inked cell for each byte that is not a TAB, so a TAB must leave no ink in the cells
        // it skips.
        EXPECT_EQ(inked, static_cast<int>(c.text.size()) - static_cast<int>(std::count(c.text.begin(), c.text.end(), '\t')))
            << c.text;
    }
}

TEST_F(TextRows, TabBetweenLetters) {
    draw("A\tB", 0);
    EXPECT_EQ(glyph_at(3, 0), g_A);
    EXPECT_EQ(glyph_at(39, 0), g_B);
    EXPECT_EQ(cells(0), (std::vector<int>{g_A, blank, blank, blank, g_B}));
    EXPECT_TRUE(refreshed());
}

TEST_F(TextRows, LineEndShowsTheMarkAndLeavesTheLcdAlone) {
    // The count takes in the Z, so its absence shows that the line end stops the drawing and not
    // the count.
    draw_count("ab\r\nZ", 2, whole_row_mode, 5);
    EXPECT_EQ(cells(2), (std::vector<int>{g_a, g_b, g_mark}));
    EXPECT_EQ(glyph_at(21, 18), g_mark);
    EXPECT_FALSE(refreshed());
}

TEST_F(TextRows, RowWithoutLineEndIsCopiedToTheLcd) {
    // The count stops before the CR, so the row has no line end although one follows in memory.
    draw_count("ab\r\n", 2, whole_row_mode, 2);
    EXPECT_EQ(cells(2), (std::vector<int>{g_a, g_b}));
    EXPECT_TRUE(refreshed());
}

TEST_F(TextRows, CountZeroBlanksTheRowAndRefreshes) {
    // Ink everywhere, so that both a row left uncleared and a clear that runs into its neighbours
    // would show.
    memset(FrameBuffer, 0xFF, frame_bytes);
    std::vector<uint8_t> before(FrameBuffer, FrameBuffer + frame_bytes);
    draw_count("AB", 3, whole_row_mode, 0);
    EXPECT_EQ(row_bytes(3), std::vector<uint8_t>(270, 0));
    EXPECT_EQ(memcmp(FrameBuffer, before.data(), 810), 0);             // rows 0-2
    EXPECT_EQ(memcmp(FrameBuffer + 1080, before.data() + 1080, 840), 0);  // rows 4-6, pixel row 63
    EXPECT_TRUE(refreshed());
    draw_count("AB", 3, whole_row_mode, -5);
    EXPECT_EQ(row_bytes(3), std::vector<uint8_t>(270, 0));
    EXPECT_TRUE(refreshed());
}

// The 29 bytes give 21 cells, because the eight double-byte characters take one cell each. The
// last one stands at x = 3 + 9 * 20 = 183.
TEST_F(TextRows, StatusMessageIsDrawnFullWidth) {
    std::string message = sjis("★作成限界です★(Press a key)");
    draw(message, status_row);
    std::vector<int> got = cells(status_row);
    ASSERT_EQ(got.size(), 21u);
    for (int c = 0; c < 21; ++c) EXPECT_GE(got[c], 0) << c;   // the space too
    EXPECT_EQ(got[0], 89);     // ★ 217Ah
    EXPECT_EQ(got[7], 89);
    EXPECT_EQ(got[8], 41);     // （ 214Ah
    EXPECT_EQ(got[9], 172);    // Ｐ 2350h
    EXPECT_EQ(got[14], 0);     // ideographic space
    EXPECT_EQ(got[20], 42);    // ） 214Bh
    EXPECT_EQ(glyph_at(183, 54), 42);
    EXPECT_TRUE(refreshed());
}

TEST_F(TextRows, BytesWithoutAFullWidthFormTakeABlankCell) {
    // The literals are split because a hex escape takes every hex digit that follows: "\x7FB"
    // would be one escape. The LF without a CR before it is no line end here, and drawing goes on
    // after it.
    draw("A\x7F" "B\nC\xB1" "D\x01" "E", 0);
    EXPECT_EQ(cells(0), (std::vector<int>{g_A, blank, g_B, blank, g_C, blank, g_D, blank, 161}));
}

// Glyph 3489 is the first one past the 3489 glyphs, 0 to 3488, that RamFont holds.
TEST_F(TextRows, DoubleByteCharacters) {
    draw(sjis("あA弌"), 4);   // 弌 is a level-2 kanji, read from the font file
    EXPECT_EQ(cells(4), (std::vector<int>{210, g_A, 3489}));
}

TEST_F(TextRows, LeadByteAtTheEndOfTheCountTakesItsPartner) {
    std::string text = sjis("Aあ");
    // The count of 2 ends between the two bytes of あ. The drawer reads the trail byte beyond the
    // count, so that byte must be readable in the caller's buffer.
    draw_count(text, 0, whole_row_mode, 2);
    EXPECT_EQ(cells(0), (std::vector<int>{g_A, 210}));
}

TEST_F(TextRows, CursorModePassesOverCellsLeftOfTheCursor) {
    ViewState.top_line = 10;
    ViewState.cursor_line = 13;   // the cursor's row is row 3
    draw("XYZXYZXYZ", 3);
    memset(FrameBuffer + 270 * 3 + 8 * 30, 0xFF, 30);   // ink on the ninth pixel row
    std::vector<uint8_t> before = row_bytes(3);
    // Discards the refresh made by the first draw, so that the last check sees only the second
    // one.
    refreshed();

    ViewState.cursor_x = 18;   // the third cell
    draw("ABCD", 3, cursor_mode);
    // A is passed over and X stays, but B is drawn although it stands left of the cursor. Its
    // pixels 12 to 19 lie in bytes 1 and 2, and blanking from byte 2 cuts off its right part.
    EXPECT_EQ(cells(3), (std::vector<int>{g_X, g_B, g_C, g_D}));
    // Bytes 2-29 of every pixel row are blanked; bytes 0 and 1 keep what
    // was there except where the second cell's glyph reaches into byte 1.
    std::vector<uint8_t> now = row_bytes(3);
    // Glyphs are eight pixels high, so only the ninth pixel row, p == 8, shows the blanking by
    // itself.
    for (int p = 0; p < 9; ++p) {
        EXPECT_EQ(now[p * 30], before[p * 30]) << p;
        if (p == 8) {
            EXPECT_EQ(now[p * 30 + 1], 0xFF);
            for (int b = 2; b < 30; ++b) EXPECT_EQ(now[p * 30 + b], 0) << b;
        }
    }
    EXPECT_TRUE(refreshed());
}

TEST_F(TextRows, CursorModeAtTheFirstCellDrawsTheWholeRow) {
    ViewState.cursor_line = 2;
    draw("XYZXYZ", 2);
    // With nothing left of the cursor no cell is passed over, so the old row goes entirely,
    // including its last four letters.
    ViewState.cursor_x = 0;
    draw("AB", 2, cursor_mode);
    EXPECT_EQ(cells(2), (std::vector<int>{g_A, g_B}));
}

TEST_F(TextRows, CursorModeOnAnotherRowDrawsTheWholeRow) {
    ViewState.cursor_line = 1;
    // Would keep the first cells of the old text if cursor_x were applied to a row other than the
    // cursor's.
    ViewState.cursor_x = 54;
    draw("XYZXYZXYZ", 4);
    draw("ABCDE", 4, cursor_mode);
    EXPECT_EQ(cells(4), (std::vector<int>{g_A, g_B, g_C, g_D, 161}));
}

TEST_F(TextRows, CursorModeCursorRowFollowsTheTopLine) {
    ViewState.top_line = 5;
    // The cursor's row is cursor_line - top_line. Comparing cursor_line alone with row 5 would
    // wrongly leave X and Y in the first cells.
    ViewState.cursor_line = 5;   // row 0, not row 5
    ViewState.cursor_x = 27;
    draw("XYZXYZ", 5);
    draw("ABCDE", 5, cursor_mode);
    EXPECT_EQ(cells(5), (std::vector<int>{g_A, g_B, g_C, g_D, 161}));
}

TEST_F(TextRows, CursorModePassesOverTheLineEndMarkToo) {
    ViewState.cursor_line = 0;
    draw("XY\r\n", 0);
    ViewState.cursor_x = 27;   // cell 3, right of the mark
    draw("AB\r\n", 0, cursor_mode);
    EXPECT_EQ(cells(0), (std::vector<int>{g_X, g_Y, g_mark}));
    ViewState.cursor_x = 18;
    // On a blank frame only what this call draws can show: cell 0 stays blank because A is passed
    // over, not redrawn.
    memset(FrameBuffer, 0, frame_bytes);
    draw("AB\r\n", 0, cursor_mode);
    EXPECT_EQ(cells(0), (std::vector<int>{blank, g_B, g_mark}));
}

// Unlike draw_text_row, it does not blank the row first, so both marker bytes survive. The TAB
// moves past cell 0 without touching the ink there.
TEST_F(TextRows, PutTextRowDrawsOverTheRow) {
    FrameBuffer[270 * status_row] = 0xFF;                // pixel row 54, left edge
    FrameBuffer[270 * status_row + 8 * 30 + 29] = 0x5A;  // pixel row 62, far right
    std::string text = "\tA" + sjis("あ") + "\r\nB";
    put_text_row(reinterpret_cast<const uint8_t*>(text.c_str()), static_cast<int16_t>(text.size()),
                 status_row);
    EXPECT_EQ(glyph_at(39, 54), g_A);
    EXPECT_EQ(glyph_at(48, 54), 210);
    EXPECT_EQ(glyph_at(57, 54), g_mark);
    EXPECT_EQ(glyph_at(66, 54), blank);
    EXPECT_EQ(FrameBuffer[270 * status_row + 8 * 30 + 29], 0x5A);
    EXPECT_EQ(FrameBuffer[270 * status_row], 0xFF);
    EXPECT_FALSE(refreshed());
}

// Row 0 is the cursor's row and both letters lie well left of x = 100, yet both are drawn.
TEST_F(TextRows, PutTextRowNeverPassesOver) {
    ViewState.cursor_line = 0;
    ViewState.cursor_x = 100;
    put_text_row(reinterpret_cast<const uint8_t*>("AB"), 2, 0);
    EXPECT_EQ(cells(0), (std::vector<int>{g_A, g_B}));
}

// Clearing works in whole bytes, from byte (cursor_x + 3) / 8: 4 gives 7 / 8 = 0, 5 gives 8 / 8 =
// 1 and 18 gives 21 / 8 = 2. Pixels left of the cursor's cell in that byte are cleared as well.
TEST_F(TextRows, ClearRowFromCursor) {
    struct Case { int cursor_x; int first_byte; };
    const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {18, 2}, {225, 28}, {234, 29}};
    for (const Case& c : cases) {
        memset(FrameBuffer, 0xFF, frame_bytes);
        ViewState.cursor_x = static_cast<int16_t>(c.cursor_x);
        clear_row_from_cursor(1);
        for (int y = 0; y < 64; ++y)
            for (int b = 0; b < 30; ++b) {
                bool cleared = y >= 9 && y <= 17 && b >= c.first_byte;
                ASSERT_EQ(FrameBuffer[y * 30 + b], cleared ? 0 : 0xFF)
                    << "cursor_x " << c.cursor_x << " y " << y << " byte " << b;
            }
    }
    EXPECT_FALSE(refreshed());
}

// Only 26 of the 40 letters fit. The other 14 are still read, which is how the CR behind them is
// found, and none may spill into the 300 bytes below the row.
TEST_F(TextRows, LongTextIsCutAtTheRightEdge) {
    std::string text(40, 'A');
    text += "\r\n";
    draw(text, 5);
    EXPECT_EQ(cells(5), std::vector<int>(26, g_A));
    EXPECT_FALSE(refreshed());   // the CR past the edge still ends the row
    EXPECT_EQ(memcmp(FrameBuffer + 1620, std::vector<uint8_t>(300, 0).data(), 300), 0);
}

// The row drawer puts glyphs into the image several at a time: what it
// leaves must be what draw_glyph leaves cell by cell, on an image whose
// other pixels are all kept, at the right edge and for glyphs read from
// the font file too.
TEST_F(TextRows, RowIsWhatDrawGlyphMakesCellByCell) {
    struct Case {
        std::string text;
        int row;
        std::vector<std::pair<uint16_t, int>> cells;   // JIS code, x
    };
    std::vector<std::pair<uint16_t, int>> edge;
    std::string letters;
    for (int i = 0; i < 28; ++i) {
        letters += static_cast<char>('A' + i % 26);
        edge.push_back({static_cast<uint16_t>(0x2341 + i % 26), 3 + 9 * i});
    }
    const Case cases[] = {
        {letters, 6, edge},   // cells at x = 237 and beyond are cut or skipped
        {"A\tB\x88\x9f\x98\x9f\x01" "C", 3,
         {{0x2341, 3}, {0x2342, 39}, {0x3021, 48}, {0x5021, 57}, {0x2343, 75}}},
        {"ab\r\n", 0, {{0x2361, 3}, {0x2362, 12}, {0x2279, 21}}},
        {"\t\t\t\t\t\tXYZ", 5, {{0x2358, 219}, {0x2359, 228}, {0x235A, 237}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 131 + 7);
        for (const auto& cell : c.cells)
            draw_glyph(cell.first, static_cast<int16_t>(cell.second), static_cast<int16_t>(9 * c.row));
        const std::vector<uint8_t> want(FrameBuffer, FrameBuffer + frame_bytes);
        uint8_t last_glyph[8];
        memcpy(last_glyph, GlyphBuffer, 8);
        memset(GlyphBuffer, 0, 8);
        for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 131 + 7);
        put_text_row(reinterpret_cast<const uint8_t*>(c.text.data()), static_cast<int16_t>(c.text.size()),
                     static_cast<int16_t>(c.row));
        for (int i = 0; i < frame_bytes; ++i) ASSERT_EQ(FrameBuffer[i], want[i]) << "byte " << i;
        EXPECT_EQ(memcmp(GlyphBuffer, last_glyph, 8), 0);
    }
}
