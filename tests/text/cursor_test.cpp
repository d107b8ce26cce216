// The cursor bar's counter and the movement keys at the edges of the window
// and of the text.
#include "text_fixture.h"

namespace {

using CursorTest = TextTest;

// n short lines "L" CR LF, then the closing line: n + 1 display lines when
// last_empty, else the last one holds "L" too (n display lines).
std::string lines_of(int n, bool last_empty = false) {
    // The last L has no line end of its own; the CR LF that closes the text ends it. With
    // last_empty it gets one, and the closing pair then stands alone on a further line.
    std::string doc = repeat("L\r\n", n - 1) + "L";
    return last_empty ? doc + "\r\n" : doc;
}

TEST_F(CursorTest, HideBeforeTheFirstShowDoesNothing) {
    // The text is put in place by hand instead of through load, so that no cursor has been shown
    // when hide_cursor runs.
    memcpy(buffer_, "ab", 2);
    set_text_length(2);
    set_cursor(0, 0);
    hide_cursor();
    EXPECT_EQ(ViewState.cursor_shown, 0);
    EXPECT_EQ(ViewState.cursor_depth, 1);
    show_cursor();
    EXPECT_EQ(ViewState.cursor_shown, 1);
    EXPECT_EQ(ViewState.cursor_depth, 1);
}

TEST_F(CursorTest, NestedPairLeavesTheCounterAtOne) {
    load("abc");
    hide_cursor();
    EXPECT_EQ(ViewState.cursor_depth, 0);
    hide_cursor();
    EXPECT_EQ(ViewState.cursor_depth, -1);
    // Moved while hidden, so that cursor_x tells which show places the bar. The depth is 1 after
    // either show and cannot tell them apart; cursor_x stays 0 after the inner one and becomes 2 *
    // 9 = 18 after the outer.
    ViewState.cursor_col = 2;
    show_cursor();   // inner show: an outer hide is pending, nothing is placed
    EXPECT_EQ(ViewState.cursor_depth, 1);
    EXPECT_EQ(ViewState.cursor_x, 0);
    show_cursor();
    EXPECT_EQ(ViewState.cursor_depth, 1);
    EXPECT_EQ(ViewState.cursor_x, 18);   // placed at the last show
}

TEST_F(CursorTest, RightOnTheLastCharOfAFullLineWraps) {
    load(std::string(26, 'a') + "bc");
    set_cursor(25, 0);
    cursor_right();
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_byte, 26);
}

TEST_F(CursorTest, RightOnRowFiveScrolls) {
    load(lines_of(10));
    put_cursor(0, 5, 1);   // on the CR of line 5
    // CR LF counts as one step. Row 5 is the bottom of the window, so the window moves down one
    // line and the cursor stays on that row.
    cursor_right();
    EXPECT_EQ(ViewState.top_line, 1);
    EXPECT_EQ(ViewState.cursor_line, 6);
    EXPECT_EQ(row(), 5);
    EXPECT_EQ(ViewState.cursor_col, 0);
}

TEST_F(CursorTest, RightOnTheClosingCrStays) {
    load("ab");
    // Byte 2 is the CR that closes the text; no cursor position lies beyond it.
    set_cursor(2, 0);
    cursor_right();
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 2);
    EXPECT_EQ(ViewState.cursor_byte, 2);
}

TEST_F(CursorTest, LeftAtColumnZeroGoesToTheLineEndAbove) {
    load("abc\r\nxyz");
    set_cursor(0, 1);
    // Steps back over CR and LF together, from byte 5 to byte 3.
    cursor_left();
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 3);
    EXPECT_EQ(ViewState.cursor_byte, 3);   // the CR
}

TEST_F(CursorTest, LeftAtColumnZeroAfterAFullLineGoesOntoItsLastChar) {
    load(std::string(26, 'a') + "b");
    set_cursor(0, 1);
    // There is no CR to stop on after a full line, so the step lands on the character at byte 25,
    // not on column 26.
    cursor_left();
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 25);
    EXPECT_EQ(ViewState.cursor_byte, 25);
}

TEST_F(CursorTest, LeftOnRowZeroScrolls) {
    load(lines_of(20));
    put_cursor(3, 3, 0);
    cursor_left();
    EXPECT_EQ(ViewState.top_line, 2);
    EXPECT_EQ(ViewState.cursor_line, 2);
    EXPECT_EQ(ViewState.cursor_col, 1);
}

TEST_F(CursorTest, LeftAtOffsetZeroDoesNothing) {
    load("abc");
    cursor_left();
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_byte, 0);
}

TEST_F(CursorTest, DownClampsTheColumnAndKeepsTheClampedValue) {
    load(std::string(22, 'a') + "\r\nabcd\r\n" + std::string(22, 'b'));
    set_cursor(20, 0);
    cursor_down();
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 4);
    cursor_down();
    EXPECT_EQ(ViewState.cursor_line, 2);
    EXPECT_EQ(ViewState.cursor_col, 4);
}

TEST_F(CursorTest, UpAndDownScrollAtTheWindowEdges) {
    load(lines_of(20));
    put_cursor(0, 5, 0);
    cursor_down();
    EXPECT_EQ(ViewState.top_line, 1);
    EXPECT_EQ(ViewState.cursor_line, 6);
    // A second case in the same text: from the top row, up moves the window one line and the
    // cursor stays on row 0.
    put_cursor(4, 4, 0);
    cursor_up();
    EXPECT_EQ(ViewState.top_line, 3);
    EXPECT_EQ(ViewState.cursor_line, 3);
    EXPECT_EQ(row(), 0);
}

TEST_F(CursorTest, UpOnLineZeroAndDownOnTheLastLineStay) {
    load(lines_of(3));
    cursor_up();
    EXPECT_EQ(ViewState.cursor_line, 0);
    put_cursor(0, 2, 0);
    cursor_down();
    EXPECT_EQ(ViewState.cursor_line, 2);
    EXPECT_EQ(ViewState.top_line, 0);
}

TEST_F(CursorTest, PageUp) {
    load(lines_of(20));
    put_cursor(4, 6, 0);   // row 2
    page_up();
    EXPECT_EQ(ViewState.top_line, 0);
    EXPECT_EQ(ViewState.cursor_line, 2);
    put_cursor(0, 3, 0);
    page_up();   // the window is at the top: the cursor stays
    EXPECT_EQ(ViewState.top_line, 0);
    EXPECT_EQ(ViewState.cursor_line, 3);
    put_cursor(9, 10, 0);
    page_up();
    EXPECT_EQ(ViewState.top_line, 3);
    EXPECT_EQ(ViewState.cursor_line, 4);
}

TEST_F(CursorTest, PageDownStopsWhenTheLastLinesAreShown) {
    load(lines_of(10));
    put_cursor(0, 2, 0);
    page_down();
    EXPECT_EQ(ViewState.top_line, 4);
    EXPECT_EQ(ViewState.cursor_line, 6);
    page_down();
    EXPECT_EQ(ViewState.top_line, 4);
    EXPECT_EQ(ViewState.cursor_line, 6);
}

TEST_F(CursorTest, PageDownOnAShortTextDoesNothing) {
    load(lines_of(3));
    put_cursor(0, 1, 0);
    // All three lines are in view already, so neither the window nor the cursor moves, not even to
    // the last line.
    page_down();
    EXPECT_EQ(ViewState.top_line, 0);
    EXPECT_EQ(ViewState.cursor_line, 1);
}

TEST_F(CursorTest, PageDownByAWholeWindow) {
    load(lines_of(40));
    put_cursor(0, 5, 0);
    // The window moves 6 lines and the cursor keeps row 5, so it goes to 6 + 5 = 11.
    page_down();
    EXPECT_EQ(ViewState.top_line, 6);
    EXPECT_EQ(ViewState.cursor_line, 11);
}

TEST_F(CursorTest, HomeAndEnd) {
    load("abc\r\n" + std::string(26, 'x') + "y");
    set_cursor(2, 0);
    line_end();
    EXPECT_EQ(ViewState.cursor_col, 3);   // on the CR
    line_home();
    EXPECT_EQ(ViewState.cursor_col, 0);
    set_cursor(3, 1);
    // A full line has no CR to stand on, so the end is column 26, drawn at 26 * 9 = 234.
    line_end();
    EXPECT_EQ(ViewState.cursor_col, 26);   // just after the full line
    EXPECT_EQ(ViewState.cursor_x, 234);
    set_cursor(0, 2);
    line_end();
    EXPECT_EQ(ViewState.cursor_col, 1);   // the closing CR
}

TEST_F(CursorTest, TextEndAndStart) {
    load(lines_of(3));
    text_end();
    EXPECT_EQ(ViewState.top_line, 0);
    EXPECT_EQ(ViewState.cursor_line, 2);
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 2);
    reset_text_state();
    load(lines_of(40));
    text_end();
    EXPECT_EQ(ViewState.top_line, 34);
    EXPECT_EQ(ViewState.cursor_line, 39);
    EXPECT_EQ(row(), 5);
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 2);
    text_start();
    EXPECT_EQ(ViewState.top_line, 0);
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_byte, 0);
}

TEST_F(CursorTest, TextEndStopsAtTheLineCap) {
    load(repeat("x\r\n", 1100));
    text_end();
    EXPECT_EQ(ViewState.cursor_line, 1024);
    EXPECT_EQ(ViewState.top_line, 1019);
    cursor_down();
    EXPECT_EQ(ViewState.cursor_line, 1024);
    page_down();
    EXPECT_EQ(ViewState.top_line, 1019);
    EXPECT_LE(ViewState.cursor_byte, 1024 * 3 + 1);
}

TEST_F(CursorTest, DownLaysOutOnlyJustPastTheWindow) {
    load(lines_of(20));
    // Lines below the window are laid out only when reached.
    LineTable.laid_through = 7;
    LineTable.line_count = 8;
    put_cursor(0, 5, 0);
    for (int k = 0; k < 8; ++k) cursor_down();
    EXPECT_EQ(ViewState.cursor_line, 13);
    EXPECT_EQ(ViewState.top_line, 8);
    EXPECT_EQ(LineTable.laid_through, 14);
    EXPECT_EQ(LineTable.line_start[14], 14 * 3);
}

}  // namespace
