// The last display line the table holds, and the place after the last
// character of a line that a TAB or its 26 cells end, in the real editor.
#include <cstdio>

#include "editing_session.h"

namespace {

const std::string limit_row = "★作成限界です★" + full_width("(Press a key)");

std::string numbered_lines(int n) {
    std::string out;
    char line[16];
    for (int k = 0; k < n; ++k) {
        std::snprintf(line, sizeof line, "L%04d\r\n", k);
        out += line;
    }
    return out;
}

// 1,024 lines and abc: abc is display line 1024, the last the table holds.
TEST(LineCap, EnterOnTheLastLineShowsTheLimitAndMovesNothing) {
    const std::string doc = numbered_lines(1024) + "abc";
    Session s;
    s.run(doc, "F10 Ctrl+E \"x\" snap:before Enter snap:limit \"y\" snap:after \"y\" F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, numbered_lines(1024) + "abcxy");   // the first y only dismissed the message
    EXPECT_EQ(s.snap("limit").row(6), limit_row) << s.snap("limit").text();
    for (const char* n : {"limit", "after"}) {
        SCOPED_TRACE(n);
        auto rows = s.rows(n, 6);
        EXPECT_EQ(rows, s.rows("before", 6));
        EXPECT_EQ(rows[5], full_width("abcx") + line_end_mark);
        EXPECT_TRUE(s.snap(n).cursor_at(5, 4));
    }
    EXPECT_EQ(s.snap("after").row(6), "");
}

// Enter higher up pushes abc past the last held line: it is kept, unshown,
// and saved; Ctrl+E stops on the line before it.
TEST(LineCap, EnterHigherUpPushesTheLastLineOutOfReach) {
    const std::string doc = numbered_lines(1024) + "abc";
    Session s;
    s.run(doc, "F10 Down Enter \"z\" Ctrl+E snap:end F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, "L0000\r\n\r\nzL0001\r\n" + numbered_lines(1024).substr(14) + "abc");
    EXPECT_EQ(s.snap("end").row(5), full_width("L1023") + line_end_mark) << s.snap("end").text();
    EXPECT_TRUE(s.snap("end").cursor_at(5, 5));
    EXPECT_NE(s.snap("end").row(6), limit_row);
}

// Right past a TAB that does not fit in cell 24: the same after a plain move
// and after typing and deleting a character before the TAB.
TEST(TabWrap, RightPastTheTabAfterAnEdit) {
    const std::string doc = "abcdefghijklmnopqrstuvwx\tqK";
    const std::string rights = repeat("Right ", 24);
    for (const std::string& edit : {std::string(""), std::string("\"j\" BS ")}) {
        SCOPED_TRACE(edit);
        Session s;
        s.run(doc, "F10 " + rights + edit + "snap:at Right \"Q\" F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, "abcdefghijklmnopqrstuvwx\tQqK");
        EXPECT_TRUE(s.snap("at").cursor_at(1, 0)) << s.snap("at").text();
    }
}

// Enter after the last character of a full line on row 4 or 5: the line end
// takes a row of its own and the cursor goes below it, two lines down,
// scrolling one row or two.
TEST(FullLine, EnterAtTheEndOfAFullLineGoesPastTheLineEnd) {
    const std::string doc = repeat("L\r\n", 5) + std::string(26, 'a') + "b";
    for (const std::string& to_the_line : {std::string("Ctrl+E Up"), repeat("Down ", 5)}) {
        SCOPED_TRACE(to_the_line);
        Session s;
        s.run(doc, "F10 " + to_the_line + " End Enter snap:after \"c\" F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, repeat("L\r\n", 5) + std::string(26, 'a') + "\r\ncb");
        const std::string l = full_width("L") + line_end_mark;
        EXPECT_EQ(s.rows("after", 6), (std::vector<std::string>{l, l, l, full_width(std::string(26, 'a')),
                                                                 line_end_mark, full_width("b") + line_end_mark}))
            << s.snap("after").text();
        EXPECT_TRUE(s.snap("after").cursor_at(5, 0));
    }
}

}  // namespace
