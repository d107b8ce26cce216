// Moving through a document in the real editor: scrolling at the window's
// top and bottom rows, page moves and both ends of the text.
#include "editing_session.h"

namespace {

// n lines "L00" ... with CR LF between them, the last without.
std::string numbered(int n) {
    std::string doc;
    for (int k = 0; k < n; ++k) {
        char name[8];
        snprintf(name, sizeof name, "L%02d", k);
        doc += name;
        if (k + 1 < n) doc += "\r\n";
    }
    return doc;
}

// Rows 0-5 showing lines first .. first + 5 of a numbered document of n lines.
std::vector<std::string> window_of(int first, int n) {
    std::vector<std::string> rows;
    for (int k = first; k < first + 6; ++k) {
        char name[8];
        snprintf(name, sizeof name, "L%02d", k);
        rows.push_back(k < n ? full_width(name) + line_end_mark : "");
    }
    return rows;
}

std::vector<std::string> text_rows_of(Session& s, const std::string& snap) {
    auto rows = s.rows(snap, 6);
    return rows;
}

TEST(WindowMoves, ScrollingAtRowsFiveAndZero) {
    Session s;
    s.run(numbered(10),
          "F10 Down Down Down Down Down snap:row5 Down snap:down "
          "Up Up Up Up Up snap:row0 Up snap:up F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(text_rows_of(s, "row5"), window_of(0, 10));
    EXPECT_TRUE(s.snap("row5").cursor_at(5, 0));

    // Down on row 5: the window moves up a row, the cursor stays on row 5,
    // and the status text is left alone.
    EXPECT_EQ(text_rows_of(s, "down"), window_of(1, 10)) << s.snap("down").text();
    EXPECT_TRUE(s.snap("down").cursor_at(5, 0));
    EXPECT_FALSE(s.snap("down").cursor_at(4, 0));
    EXPECT_EQ(s.snap("down").row(6), "【直接】");

    EXPECT_EQ(text_rows_of(s, "row0"), window_of(1, 10));
    EXPECT_TRUE(s.snap("row0").cursor_at(0, 0));

    // Up on row 0: the window moves down a row and the status row is blanked.
    EXPECT_EQ(text_rows_of(s, "up"), window_of(0, 10)) << s.snap("up").text();
    EXPECT_TRUE(s.snap("up").cursor_at(0, 0));
    EXPECT_FALSE(s.snap("up").cursor_at(1, 0));
    EXPECT_EQ(s.snap("up").row(6), "");
}

TEST(WindowMoves, RightAndLeftAcrossTheWindowEdges) {
    Session s;
    s.run(numbered(10),
          "F10 Down Down Down Down Down End Right snap:right "
          "Home Up Up Up Up Up Left snap:left F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(text_rows_of(s, "right"), window_of(1, 10));
    EXPECT_TRUE(s.snap("right").cursor_at(5, 0));
    EXPECT_EQ(text_rows_of(s, "left"), window_of(0, 10));
    EXPECT_TRUE(s.snap("left").cursor_at(0, 3));   // on the line end of L00
}

TEST(WindowMoves, PageKeysAndTextEndsAtTheEdges) {
    Session s;
    s.run(numbered(10),
          "F10 PgUp snap:pu0 Down Down PgDn snap:pd1 PgDn snap:pd2 PgUp snap:pu1 PgUp snap:pu2 "
          "Ctrl+E snap:end Ctrl+E snap:end2 Ctrl+T snap:start Ctrl+T snap:start2 F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(text_rows_of(s, "pu0"), window_of(0, 10));
    EXPECT_TRUE(s.snap("pu0").cursor_at(0, 0));
    // 10 lines: the window stops with the last line on row 5.
    EXPECT_EQ(text_rows_of(s, "pd1"), window_of(4, 10));
    EXPECT_TRUE(s.snap("pd1").cursor_at(2, 0));
    EXPECT_EQ(text_rows_of(s, "pd2"), window_of(4, 10));
    EXPECT_TRUE(s.snap("pd2").cursor_at(2, 0));
    EXPECT_EQ(text_rows_of(s, "pu1"), window_of(0, 10));
    EXPECT_TRUE(s.snap("pu1").cursor_at(2, 0));
    EXPECT_EQ(text_rows_of(s, "pu2"), window_of(0, 10));
    EXPECT_TRUE(s.snap("pu2").cursor_at(2, 0));
    for (const char* end : {"end", "end2"}) {
        EXPECT_EQ(text_rows_of(s, end), window_of(4, 10));
        EXPECT_TRUE(s.snap(end).cursor_at(5, 3));   // the closing CR after L09
    }
    for (const char* start : {"start", "start2"}) {
        EXPECT_EQ(text_rows_of(s, start), window_of(0, 10));
        EXPECT_TRUE(s.snap(start).cursor_at(0, 0));
    }
}

TEST(WindowMoves, ShortAndLongTexts) {
    {
        SCOPED_TRACE("three lines");
        Session s;
        s.run(numbered(3), "PgDn snap:pd Ctrl+E snap:end Down snap:down F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(text_rows_of(s, "pd"), window_of(0, 3));
        EXPECT_TRUE(s.snap("pd").cursor_at(0, 0));
        EXPECT_TRUE(s.snap("end").cursor_at(2, 3));
        EXPECT_TRUE(s.snap("down").cursor_at(2, 3));
    }
    {
        SCOPED_TRACE("forty lines");
        Session s;
        s.run(numbered(40), "PgDn snap:pd Ctrl+E snap:end PgUp snap:pu F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(text_rows_of(s, "pd"), window_of(6, 40));
        EXPECT_TRUE(s.snap("pd").cursor_at(0, 0));
        EXPECT_EQ(text_rows_of(s, "end"), window_of(34, 40));
        EXPECT_TRUE(s.snap("end").cursor_at(5, 3));
        EXPECT_EQ(text_rows_of(s, "pu"), window_of(28, 40));
        EXPECT_TRUE(s.snap("pu").cursor_at(5, 3));   // the column is kept
    }
}

TEST(WindowMoves, LineCapStopsAtLine1024AndKeepsTheRest) {
    Session s;
    const std::string doc = repeat("x\r\n", 1100);
    s.run(doc, "F10 Ctrl+E snap:end Down PgDn snap:after \"Z\" F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    const std::string x_row = full_width("x") + line_end_mark;
    EXPECT_EQ(text_rows_of(s, "end"), std::vector<std::string>(6, x_row));
    EXPECT_TRUE(s.snap("end").cursor_at(5, 1));
    EXPECT_TRUE(s.snap("after").cursor_at(5, 1));
    // Z went onto line 1024, the last that can be reached; the 75 lines after
    // it were kept and saved.
    EXPECT_EQ(s.saved, repeat("x\r\n", 1024) + "xZ\r\n" + repeat("x\r\n", 75));
}

}  // namespace
