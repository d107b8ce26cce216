// Insertions at the last display line the table holds, and the cursor at a
// line that a TAB breaks.
#include "text_fixture.h"

#include "display/frame_buffer.h"

namespace {

using LineCapTest = TextTest;
using TabWrapTest = TextTest;

constexpr uint16_t enter_key = 0x1C0D;

struct Place {
    int line, col, byte, top;
    bool operator==(const Place& o) const {
        return line == o.line && col == o.col && byte == o.byte && top == o.top;
    }
};
std::ostream& operator<<(std::ostream& os, const Place& p) {
    return os << "line " << p.line << " col " << p.col << " byte " << p.byte << " top " << p.top;
}
Place here() {
    const ViewStateRecord& v = ViewState;
    return {v.cursor_line, v.cursor_col, v.cursor_byte, v.top_line};
}

// 1024 one-character lines, then last: display lines 0-1023 and 1024 on.
std::string at_the_cap(const std::string& last) { return repeat("L\r\n", max_line) + last; }

// A refused insertion waits for a key with the limit message and changes
// nothing: text, flag, cursor, window, nor where the table says lines start.
void expect_refused(const char* s) {
    SCOPED_TRACE(s);
    const std::string before(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length);
    const Place at = here();
    const uint16_t modified = EditorFlags.modified;
    test_queue_keys({enter_key});
    insert_text(s);
    EXPECT_EQ(test_keys_left(), 0u) << "no limit message waited for a key";
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length), before);
    EXPECT_EQ(EditorFlags.modified, modified);
    EXPECT_EQ(here(), at);
    layout_through(max_line);
    EXPECT_EQ(LineTable.line_count, max_line + 1);
}

TEST_F(LineCapTest, EnterOnTheLastHeldLineIsRefused) {
    load(at_the_cap("abc"));
    text_end();
    insert_text("x");
    EXPECT_EQ(here(), (Place{1024, 4, 3076, 1019}));
    expect_refused("\r\n");
    insert_text("y");   // typed in order, after the x
    EXPECT_EQ(doc(), at_the_cap("abcxy"));
    EXPECT_EQ(here(), (Place{1024, 5, 3077, 1019}));
}

TEST_F(LineCapTest, WhatWouldLandPastTheLastHeldLineIsRefused) {
    struct Case {
        const char* what;
        std::string doc;
        int line, col;        // where the cursor is put (window from line 1019 when past 5)
        const char* typed;
    };
    const std::vector<Case> cases = {
        {"a character that wraps the last line", at_the_cap(std::string(25, 'a')), 1024, 25, "b"},
        {"text before a TAB the last line cannot hold",
         at_the_cap(std::string(24, 'a') + "\tb"), 1024, 24, "z"},
        {"Enter on the last held line of a document past the cap", repeat("x\r\n", 1100), 1024, 1,
         "\r\n"},
        {"a character after a full last held line", at_the_cap(std::string(26, 'a') + "b"), 1024, 26, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_text_state();
        load(c.doc);
        EditorFlags.modified = 0;
        const int top = c.line > 5 ? c.line - 5 : 0;
        put_cursor(top, c.line, c.col);
        expect_refused(c.typed);
    }
}

TEST_F(LineCapTest, WhatStaysOnAHeldLineIsTaken) {
    struct Case {
        const char* what;
        std::string doc;
        int line, col;
        const char* typed;
        std::string want;
    };
    const std::vector<Case> cases = {
        {"a character on the last line", at_the_cap("abc"), 1024, 3, "d", at_the_cap("abcd")},
        {"a character high up", at_the_cap("abc"), 0, 1, "z", "Lz\r\n" + repeat("L\r\n", 1023) + "abc"},
        {"the last line filled to 26 cells with its line end",
         at_the_cap(std::string(24, 'a')), 1024, 24, "b", at_the_cap(std::string(24, 'a') + "b")},
        {"a character high up in a document past the cap", repeat("x\r\n", 1100), 5, 1, "z",
         repeat("x\r\n", 5) + "xz\r\n" + repeat("x\r\n", 1094)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        reset_text_state();
        load(c.doc);
        put_cursor(c.line > 5 ? c.line - 5 : 0, c.line, c.col);
        insert_text(c.typed);
        EXPECT_EQ(doc(), c.want);
        EXPECT_EQ(ViewState.cursor_col, c.col + 1);
        EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte - 1], c.typed[0]);
    }
}

// Text after the insertion may be pushed past the last held line: it stays
// in the document, unshown, and comes back into reach when lines go.
TEST_F(LineCapTest, EnterHigherUpPushesTheLastLineOutOfReach) {
    load(at_the_cap("abc"));
    put_cursor(0, 5, 1);
    insert_text("\r\n");
    EXPECT_EQ(doc(), repeat("L\r\n", 5) + "L\r\n\r\n" + repeat("L\r\n", 1018) + "abc");
    EXPECT_EQ(here(), (Place{6, 0, 18, 1}));
    text_end();
    EXPECT_EQ(ViewState.cursor_line, max_line);
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], '\r');
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 7);   // on the line before abc
    expect_refused("\r\n");
    text_start();
    put_cursor(0, 6, 0);
    step_left();
    delete_chars(1);
    text_end();
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 2);   // abc is back in reach
    EXPECT_EQ(doc(), at_the_cap("abc"));
}

TEST_F(LineCapTest, BelowTheCapEnterStillMakesALine) {
    load(repeat("L\r\n", max_line - 1) + "abc");   // 1024 lines: one to spare
    text_end();
    insert_text("\r\n");
    insert_text("y");
    EXPECT_EQ(doc(), repeat("L\r\n", max_line - 1) + "abc\r\ny");
    EXPECT_EQ(here(), (Place{1024, 1, 3075, 1019}));
}

TEST_F(LineCapTest, PasteAtTheCapIsRefused) {
    load(at_the_cap("abc"));
    clip_line(1);   // copies "L\r\n"
    ASSERT_EQ(LineClipboard.clip_length, 3);
    text_end();   // pasted at the start of the last held line, it would push the cursor past it
    test_queue_keys({enter_key});
    paste_line();
    EXPECT_EQ(test_keys_left(), 0u);
    EXPECT_EQ(doc(), at_the_cap("abc"));
    EXPECT_EQ(EditorFlags.modified, 0);
}

// The cursor's place on the byte of a TAB that begins a display line must
// not depend on how the cursor came there: a move, an insertion before it, or
// a deletion just before it all leave it at column 0 of the TAB's line, so
// that Right then steps over the TAB.
TEST_F(TabWrapTest, EveryRoadToTheTabEndsAtTheSamePlace) {
    const std::string doc = "abcdefghijklmnopqrstuvwx\tqK";   // the TAB does not fit in cell 24
    struct Road {
        const char* what;
        void (*go)();
    };
    const std::vector<Road> roads = {
        {"Right x24", [] { for (int k = 0; k < 24; ++k) cursor_right(); }},
        {"Right x24, j, Backspace",
         [] {
             for (int k = 0; k < 24; ++k) cursor_right();
             insert_text("j");
             step_left();
             delete_chars(1);
         }},
        {"Right x24, a two-byte character, Backspace",
         [] {
             for (int k = 0; k < 24; ++k) cursor_right();
             insert_text("\x82\xa0");   // あ
             step_left();
             delete_chars(1);
         }},
    };
    for (const Road& r : roads) {
        SCOPED_TRACE(r.what);
        reset_text_state();
        load(doc);
        r.go();
        EXPECT_EQ(here(), (Place{1, 0, 24, 0}));
        cursor_right();
        insert_text("Q");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length - 2),
                  "abcdefghijklmnopqrstuvwx\tQqK");
    }
}

TEST_F(TabWrapTest, BackspaceOnTheBottomRowScrollsOntoTheTab) {
    load(repeat("L\r\n", 5) + "abcdefghijklmnopqrstuvwxj\tqK");
    put_cursor(0, 5, 25);   // after the j, which is the last character of row 5
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], '\t');
    step_left();
    delete_chars(1);
    EXPECT_EQ(here(), (Place{6, 0, 39, 1}));
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], '\t');
}

// Typing before a TAB that begins the bottom row: the line above takes the
// character, the cursor stays on the TAB, and one bar is drawn, there.
TEST_F(TabWrapTest, TypingBeforeTheTabOnTheBottomRowDrawsOneBar) {
    load(repeat("L\r\n", 5) + "abcdefghijklmnopqrstuvwxj\tqK");
    for (int k = 0; k < 5; ++k) cursor_down();
    for (int k = 0; k < 25; ++k) cursor_right();
    ASSERT_EQ(here(), (Place{6, 0, 40, 1}));
    insert_text("Z");
    EXPECT_EQ(here(), (Place{6, 0, 41, 1}));
    const Screen screen = Screen::from_frame_buffer(FrameBuffer);
    int bars = 0;
    for (int r = 0; r < text_rows; ++r)
        for (int c = 0; c <= 26; ++c) bars += screen.cursor_at(r, c) ? 1 : 0;
    EXPECT_EQ(bars, 1);
    EXPECT_TRUE(screen.cursor_at(5, 0));
}

// End still stops after the last character of a line a TAB breaks: that is
// the place a user asks for with End, and Right from it goes to the TAB's line.
TEST_F(TabWrapTest, EndStaysAfterTheLastCharacter) {
    load("abcdefghijklmnopqrstuvwx\tqK");
    line_end();
    EXPECT_EQ(here(), (Place{0, 24, 24, 0}));
    cursor_right();
    EXPECT_EQ(here(), (Place{1, 0, 24, 0}));
}

}  // namespace

namespace {

using FullLineTest = TextTest;

// Enter after the last character of a full line: the line end forms a
// display line of its own, and the cursor goes past it, two lines down, so
// that what is typed next begins the new line.
TEST_F(FullLineTest, EnterAfterTheLastCharacterGoesPastTheLineEnd) {
    struct Case {
        const char* what;
        std::string before;   // lines above the full one
        int top;              // window top once the cursor is on the full line
    };
    for (const Case& c : {Case{"in the window", "", 0}, Case{"on the bottom row", repeat("L\r\n", 5), 0}}) {
        SCOPED_TRACE(c.what);
        reset_text_state();
        const int full = static_cast<int>(c.before.size() / 3);
        load(c.before + std::string(26, 'a') + "b");
        put_cursor(c.top, full, 0);
        line_end();
        ASSERT_EQ(ViewState.cursor_col, 26);
        insert_text("\r\n");
        EXPECT_EQ(ViewState.cursor_line, full + 2);
        EXPECT_EQ(ViewState.cursor_col, 0);
        EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], 'b');
        EXPECT_EQ(ViewState.cursor_line - ViewState.top_line, full + 2 > 5 ? 5 : full + 2);
        insert_text("c");
        EXPECT_EQ(doc(), c.before + std::string(26, 'a') + "\r\ncb");
    }
}

}  // namespace
