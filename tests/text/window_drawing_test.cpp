// What the text operations draw into the frame buffer: which rows are drawn
// again, the cursor bar, and how often the LCD is refreshed.
#include "text_fixture.h"

#include "display/frame_buffer.h"

namespace {

class WindowDrawingTest : public TextTest {
protected:
    static Screen frame() { return Screen::from_frame_buffer(FrameBuffer); }
    // Inks every pixel of text rows first .. last, so that a row which is not
    // drawn again is seen to keep them.
    static void ink_rows(int first, int last) {
        memset(FrameBuffer + first * text_row_bytes, 0xFF, (last - first + 1) * text_row_bytes);
    }
    static bool row_all_ink(int r) {
        for (int k = 0; k < text_row_bytes; ++k)
            if (FrameBuffer[r * text_row_bytes + k] != 0xFF) return false;
        return true;
    }
    static bool bar_at(int x, int row) {
        for (int y = row * 9; y < row * 9 + 9; ++y)
            if (!(FrameBuffer[y * frame_stride + x / 8] & (0x80 >> (x % 8)))) return false;
        return true;
    }
    static int refreshes() {
        int data = 0;
        for (const PortWrite& w : test_port_writes())
            if (w.port == lcd_data_port) ++data;
        return data / 2048;   // 2048 register/value pairs per refresh
    }
};

std::string lines_of(int n) {
    std::string doc;
    for (int k = 0; k < n; ++k) doc += "L" + std::to_string(k) + (k + 1 < n ? "\r\n" : "");
    return doc;
}

std::string shown(int k) { return full_width("L" + std::to_string(k)) + "\xc2\xb6"; }

TEST_F(WindowDrawingTest, FirstShowDrawsTheBar) {
    memcpy(buffer_, "ab", 2);
    set_text_length(2);
    set_cursor(1, 0);
    test_record_ports(true);
    hide_cursor();
    EXPECT_EQ(refreshes(), 0);
    show_cursor();
    EXPECT_EQ(refreshes(), 1);
    EXPECT_TRUE(bar_at(11, 0));
    test_record_ports(false);
}

TEST_F(WindowDrawingTest, NestedPairErasesOnceAndDrawsOnce) {
    load("abc");
    ASSERT_TRUE(bar_at(2, 0));
    test_record_ports(true);
    hide_cursor();
    hide_cursor();
    EXPECT_FALSE(bar_at(2, 0));
    ViewState.cursor_col = 2;
    show_cursor();
    EXPECT_FALSE(bar_at(20, 0));
    show_cursor();
    EXPECT_TRUE(bar_at(20, 0));
    EXPECT_FALSE(bar_at(2, 0));
    EXPECT_EQ(refreshes(), 2);
    test_record_ports(false);
}

TEST_F(WindowDrawingTest, ShowWhileDrawnLeavesTheOldBar) {
    load("abc");
    ViewState.cursor_col = 1;
    show_cursor();
    EXPECT_TRUE(bar_at(2, 0));
    EXPECT_TRUE(bar_at(11, 0));
}

TEST_F(WindowDrawingTest, RedrawModesDrawFromTheCursorOrTheLineAbove) {
    struct Case {
        int16_t mode;
        int first_drawn;
    };
    for (const Case& c : {Case{redraw_all, 0}, Case{redraw_from_cursor, 3}, Case{redraw_from_above, 2}}) {
        SCOPED_TRACE(c.mode);
        reset_text_state();
        load(lines_of(5));
        put_cursor(0, 3, 0);
        ink_rows(0, 5);
        redraw_window(c.mode);
        Screen s = frame();
        for (int r = 0; r < 5; ++r) {
            if (r < c.first_drawn) {
                EXPECT_TRUE(row_all_ink(r)) << "row " << r;
            } else {
                EXPECT_EQ(s.row(r), shown(r)) << "row " << r;
            }
        }
        EXPECT_EQ(s.row(5), "");   // below the last line: blanked in every mode
        EXPECT_FALSE(row_all_ink(5));
    }
}

TEST_F(WindowDrawingTest, TypingInsideALineDrawsOnlyItsRow) {
    load(lines_of(10));
    put_cursor(0, 2, 1);
    ink_rows(3, 5);
    insert_text("Q");
    Screen s = frame();
    EXPECT_EQ(s.row(2), full_width("LQ2") + "\xc2\xb6");
    for (int r = 3; r < 6; ++r) EXPECT_TRUE(row_all_ink(r)) << "row " << r;
    EXPECT_EQ(s.row(1), shown(1));
    EXPECT_TRUE(bar_at(2 + 18, 2));
}

TEST_F(WindowDrawingTest, EnterDrawsEveryRowFromTheCursorDown) {
    load(lines_of(10));
    put_cursor(0, 2, 1);
    ink_rows(0, 1);
    insert_text("\r\n");
    Screen s = frame();
    EXPECT_TRUE(row_all_ink(0));
    EXPECT_TRUE(row_all_ink(1));
    EXPECT_EQ(s.row(2), full_width("L") + "\xc2\xb6");
    EXPECT_EQ(s.row(3), full_width("2") + "\xc2\xb6");
    EXPECT_EQ(s.row(4), shown(3));
    EXPECT_EQ(s.row(5), shown(4));
    EXPECT_TRUE(bar_at(2, 3));
}

TEST_F(WindowDrawingTest, JoiningTheLastLinesBlanksTheRowLeft) {
    load("a\r\nb\r\nc");
    put_cursor(0, 2, 0);
    step_left();
    delete_chars(1);
    Screen s = frame();
    EXPECT_EQ(s.row(0), full_width("a") + "\xc2\xb6");
    EXPECT_EQ(s.row(1), full_width("bc") + "\xc2\xb6");
    EXPECT_EQ(s.row(2), "");
}

TEST_F(WindowDrawingTest, DeletingATabThatBeganALineRedrawsTheLineAbove) {
    load("x\r\n" + std::string(24, 'a') + "\tb");
    put_cursor(0, 2, 1);
    step_left();
    delete_chars(1);
    Screen s = frame();
    EXPECT_EQ(s.row(0), full_width("x") + "\xc2\xb6");
    EXPECT_EQ(s.row(1), full_width(std::string(24, 'a') + "b") + "\xc2\xb6");
    EXPECT_EQ(s.row(2), "");
    EXPECT_TRUE(bar_at(2 + 24 * 9, 1));
}

TEST_F(WindowDrawingTest, TypingAtATabThatBeganALineRedrawsTheLineAbove) {
    load("x\r\n" + std::string(24, 'a') + "\tb");
    put_cursor(0, 2, 0);
    insert_text("c");
    Screen s = frame();
    EXPECT_EQ(s.row(1), full_width(std::string(24, 'a') + "c"));
    EXPECT_EQ(s.row(2), "    " + full_width("b") + "\xc2\xb6");   // four blank cells: the TAB
    EXPECT_TRUE(bar_at(2, 2));
}

// Table entries past the laid-out lines hold starts from an older text; one
// that happens to match must not end the pass before the new lines are drawn.
TEST_F(WindowDrawingTest, StaleEntriesPastTheTableDoNotStopThePass) {
    load("ab");
    LineTable.line_start[2] = 1;   // left from an older text: 1 + 4 is where line 2 now starts
    put_cursor(0, 0, 1);
    ink_rows(1, 2);
    insert_text("\r\n\r\n");
    Screen s = frame();
    EXPECT_EQ(s.row(0), full_width("a") + "\xc2\xb6");
    EXPECT_EQ(s.row(1), "\xc2\xb6");
    EXPECT_EQ(s.row(2), full_width("b") + "\xc2\xb6");
}

TEST_F(WindowDrawingTest, ScrollDrawsOnlyTheNewRow) {
    load(lines_of(10));
    put_cursor(0, 5, 0);
    test_record_ports(true);
    cursor_down();
    Screen s = frame();
    for (int r = 0; r < 6; ++r) EXPECT_EQ(s.row(r), shown(r + 1)) << "row " << r;
    EXPECT_TRUE(bar_at(2, 5));
    // Erase, draw, and the drawer's refresh is skipped: the new row ends in CR.
    EXPECT_EQ(refreshes(), 2);
    test_record_ports(false);
}

TEST_F(WindowDrawingTest, LoneLeadByteIsShownBeforeTheLineEndMark) {
    load("ab\x82");
    EXPECT_EQ(frame().row(0), full_width("ab") + "\xe3\x80\x93\xc2\xb6");   // 〓 ¶
    // Typing before it redraws the rest of the row in cursor mode.
    put_cursor(0, 0, 2);
    insert_text("c");
    EXPECT_EQ(frame().row(0), full_width("abc") + "\xe3\x80\x93\xc2\xb6");
}

}  // namespace
