// Editing in the real editor: Backspace joining lines, the line clipboard,
// the 16000-byte limit and a document that ends in a lone lead byte.
#include "editing_session.h"

namespace {

// The last line has no CR LF, so copying or cutting it takes text without a line end, and pasting
// it joins it to the text at the cursor.
const std::string three = "one\r\ntwo\r\nthree";

// Down leaves the cursor at row 1, column 0. Backspace there removes CR and LF as one unit, and
// the cursor lands where the two lines meet, column 3 after "abc".
TEST(LineEdits, BackspaceAtColumnZeroJoinsTheLines) {
    Session s;
    s.run("abc\r\ndef\r\nghi", "F10 Down BS snap:joined F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, "abcdef\r\nghi");
    auto rows = s.rows("joined", 3);
    EXPECT_EQ(rows[0], full_width("abcdef") + line_end_mark);
    EXPECT_EQ(rows[1], full_width("ghi") + line_end_mark);
    EXPECT_EQ(rows[2], "");   // the row the last line left
    EXPECT_TRUE(s.snap("joined").cursor_at(0, 3));
}

// The 26 a's fill row 0 and b wraps to row 1 with no line end between them, so Backspace at column
// 0 deletes a real character. The b then moves up into cell 25 and fills the row again, which
// pushes the line-end mark to row 1.
TEST(LineEdits, BackspaceAfterAFullLineTakesItsLastChar) {
    Session s;
    s.run(std::string(26, 'a') + "b", "F10 Down BS snap:after F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, std::string(25, 'a') + "b");
    auto rows = s.rows("after", 3);
    EXPECT_EQ(rows[0], full_width(std::string(25, 'a') + "b"));
    EXPECT_EQ(rows[1], line_end_mark);
    EXPECT_EQ(rows[2], "");
    EXPECT_TRUE(s.snap("after").cursor_at(0, 25));
}

TEST(LineEdits, BackspaceAtTheStartDoesNothing) {
    Session s;
    s.run("abc", "F10 BS F3");   // unchanged: F3 quits without asking
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, "abc");
}

// One clipboard script, run after F10 has left kana mode, the start state. The rows and the cursor
// are display positions taken before the save; a row below the text reads as "".
struct ClipCase {
    const char* what;
    std::string doc;
    std::string keys;        // after F10
    std::string saved;
    std::vector<std::string> rows;   // rows 0-3 at the end
    int cursor_row, cursor_col;
};

TEST(LineEdits, CopyCutAndPasteLines) {
    const std::string one = full_width("one") + line_end_mark, two = full_width("two") + line_end_mark,
                      three_row = full_width("three") + line_end_mark;
    // A copied line carries its CR LF if it has one, and a paste goes in at the cursor, which ends
    // up after it. Pasting "two" CR LF adds a row and leaves the cursor at column 0 below it;
    // pasting the unended "three" before "one" gives "threeone" with the cursor at column 5.
    // Cutting "three" leaves the CR LF of "two", so an empty last row remains.
    const std::vector<ClipCase> cases = {
        {"copy a middle line, paste before the last", three, "Down Ctrl+C Down Ctrl+V",
         "one\r\ntwo\r\ntwo\r\nthree", {one, two, two, three_row}, 3, 0},
        {"cut a middle line, paste at the top", three, "Down Ctrl+D Ctrl+T Ctrl+V",
         "two\r\none\r\nthree", {two, one, three_row, ""}, 1, 0},
        {"cut a middle line", three, "Down Ctrl+D", "one\r\nthree", {one, three_row, "", ""}, 1, 0},
        {"copy the last line, paste it joined", three, "Ctrl+E Ctrl+C Ctrl+T Ctrl+V",
         "threeone\r\ntwo\r\nthree",
         {full_width("threeone") + line_end_mark, two, three_row, ""}, 0, 5},
        {"cut the last line", three, "Ctrl+E Ctrl+D", "one\r\ntwo\r\n",
         {one, two, line_end_mark, ""}, 2, 0},
        {"cut on the empty last line takes the line above", "one\r\ntwo\r\n", "Ctrl+E Ctrl+D",
         "one\r\n", {one, line_end_mark, "", ""}, 1, 0},
        {"cut the line above the empty last line and paste it back", "one\r\ntwo\r\n",
         "Ctrl+E Ctrl+D Ctrl+V", "one\r\ntwo\r\n", {one, two, line_end_mark, ""}, 2, 0},
        {"copy changes nothing", three, "Down Ctrl+C", three, {one, two, three_row, ""}, 1, 0},
    };
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        // F2 asks and saves even when nothing has changed, so the copy-only case can use the same
        // script. F3 then quits without a prompt.
        s.run(c.doc, "F10 " + c.keys + " snap:after F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, c.saved);
        EXPECT_EQ(s.rows("after", 4), c.rows) << s.snap("after").text();
        EXPECT_TRUE(s.snap("after").cursor_at(c.cursor_row, c.cursor_col));
    }
}

TEST(LineEdits, CutOnAnEmptyDocumentChangesNothing) {
    Session s;
    // nullptr picks the pointer overload of run, which writes no DOC.TXT, so the editor starts a
    // new document. The file must still be absent afterwards: neither the cut nor the paste with
    // nothing cut may mark the document as modified.
    s.run(nullptr, "F10 Ctrl+D Ctrl+V snap:after F3");   // not modified: F3 quits
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_FALSE(s.saved_exists);
    EXPECT_EQ(s.snap("after").row(0), line_end_mark);
    EXPECT_TRUE(s.snap("after").cursor_at(0, 0));
}

TEST(LineEdits, CopyOnRowFiveLeavesTheWindowScrolled) {
    std::string doc;
    for (int k = 0; k < 10; ++k) doc += "L" + std::to_string(k) + "\r\n";
    Session s;
    // Five Downs reach L5. After the copy the window starts at L1, so L5 stands on row 4 and the
    // cursor with it. One more Down goes to L6, and the paste puts the second L5 in front of it.
    s.run(doc, "F10 Down Down Down Down Down Ctrl+C snap:after Down Ctrl+V F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    auto rows = s.rows("after", 6);
    EXPECT_EQ(rows[0], full_width("L1") + line_end_mark);
    EXPECT_EQ(rows[5], full_width("L6") + line_end_mark);
    EXPECT_TRUE(s.snap("after").cursor_at(4, 0));
    EXPECT_EQ(s.saved, "L0\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\nL5\r\nL6\r\nL7\r\nL8\r\nL9\r\n");
}

TEST(LineEdits, EnterOnRowFiveScrollsAndTypingLandsWhereTheCursorIs) {
    std::string doc;
    for (int k = 0; k < 8; ++k) doc += "L" + std::to_string(k) + "\r\n";
    Session s;
    // Enter at the end of L5 scrolls the window by one, so L5 moves to row 4 and the new line
    // takes row 5. The "<" typed after Home must come before "new" in the saved bytes, which shows
    // that the cursor on screen and the place in the text still agree after the scroll.
    s.run(doc, "F10 Down Down Down Down Down End Enter \"new\" snap:after Home \"<\" F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    auto rows = s.rows("after", 6);
    EXPECT_EQ(rows[4], full_width("L5") + line_end_mark);
    EXPECT_EQ(rows[5], full_width("new") + line_end_mark);
    EXPECT_TRUE(s.snap("after").cursor_at(5, 3));
    EXPECT_EQ(s.saved, "L0\r\nL1\r\nL2\r\nL3\r\nL4\r\nL5\r\n<new\r\nL6\r\nL7\r\n");
}

const std::string limit_row = "★作成限界です★" + full_width("(Press a key)");

TEST(LineEdits, LimitAt15999And16000Bytes) {
    Session s;
    // The b makes 16,000 bytes and is accepted. The c is one byte too many, and Enter would add
    // two; each raises the message, and the Esc after it only dismisses it.
    s.run(std::string(15999, 'a'),
          "F10 Ctrl+E \"b\" snap:full \"c\" snap:limit Esc snap:after Enter snap:limit2 "
          "Esc F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, std::string(15999, 'a') + "b");
    // Row 6 still shows the text F10 put there, so reaching exactly 16,000 bytes raises no
    // message.
    EXPECT_EQ(s.snap("full").row(6), "【直接】");
    EXPECT_EQ(s.snap("limit").row(6), limit_row) << s.snap("limit").text();
    EXPECT_EQ(s.snap("after").row(6), "");
    EXPECT_EQ(s.snap("limit2").row(6), limit_row);
    // The refused character is not shown: the last line ends "ab" and its CR.
    auto last = s.snap("after").row(5);
    // Five bytes of UTF-8 are compared: three for the full-width b and two for the line-end mark.
    EXPECT_EQ(last.substr(last.size() - 5), full_width("b") + line_end_mark) << s.snap("after").text();
}

// あ takes two bytes in Shift-JIS, so 15,999 + 2 passes the limit and none of it may go in. The
// one-byte z still fits afterwards and brings the document to exactly 16,000.
TEST(LineEdits, TwoBytesAt15999AreRefused) {
    Session s;
    // Kana mode (the start state): "a" composes あ and Enter inserts it.
    s.run(std::string(15999, 'a'), "Ctrl+E \"a\" Enter snap:limit Esc F10 \"z\" F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.snap("limit").row(6), limit_row);
    EXPECT_EQ(s.saved, std::string(15999, 'a') + "z");
}

TEST(LineEdits, NothingEntersA16000ByteDocument) {
    Session s;
    s.run(std::string(16000, 'a'), "F10 \"c\" snap:limit Space Tab Enter Esc Esc F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;   // unchanged: no prompt
    EXPECT_EQ(s.snap("limit").row(6), limit_row);
    EXPECT_EQ(s.saved, std::string(16000, 'a'));
}

// A file cut in the middle of a double-byte character ends in a lone lead
// byte.  It is shown as 〓 before the line-end mark, the cursor stops on the
// closing CR after it, and it is saved back untouched.
TEST(LineEdits, LoneLeadByteAtTheEnd) {
    const std::string doc = "ab\x82";
    Session s;
    s.run(doc, "End snap:end Right snap:right Ctrl+E snap:ctrl_e F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.snap("end").row(0), full_width("ab") + "〓" + line_end_mark) << s.snap("end").text();
    EXPECT_EQ(s.snap("end").row(1), "");
    // The cells are a, b, 〓 and the mark in columns 0 to 3. End, a further Right and Ctrl+E must
    // all stop at column 3, never one past the mark.
    for (const char* n : {"end", "right", "ctrl_e"}) {
        EXPECT_TRUE(s.snap(n).cursor_at(0, 3)) << n;
        EXPECT_FALSE(s.snap(n).cursor_at(0, 4)) << n;
    }
    EXPECT_EQ(s.saved, doc);
}

// The 25 a's leave only cell 25 for the 〓, which fills the row, so the mark and the cursor at the
// end of the text go to row 1.
TEST(LineEdits, LoneLeadByteInTheLastCell) {
    const std::string doc = std::string(25, 'a') + "\x82";
    Session s;
    s.run(doc, "Ctrl+E snap:end F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.snap("end").row(0), full_width(std::string(25, 'a')) + "〓");
    EXPECT_EQ(s.snap("end").row(1), line_end_mark);
    EXPECT_TRUE(s.snap("end").cursor_at(1, 0));
}

TEST(LineEdits, EditingAroundALoneLeadByte) {
    struct Case {
        const char* what;
        std::string keys;
        std::string saved;
    };
    // The lone byte counts as one character for moving and deleting: three Rights pass a, b and
    // 82h, and Backspace then removes just that byte. The pasted result is written as two literals
    // because a hex escape takes in every hex digit after it, so \x82ab would be read as a single
    // escape.
    const std::vector<Case> cases = {
        {"Backspace from the end deletes it alone", "F10 End BS", "ab"},
        {"typing before it", "F10 End Left \"c\"", "abc\x82"},
        {"Backspace after three Rights", "F10 Right Right Right BS", "ab"},
        {"copy and paste the line", "F10 Ctrl+C Ctrl+V", "ab\x82" "ab\x82"},
        {"cut the line", "F10 Ctrl+D", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session s;
        s.run(std::string("ab\x82"), c.keys + " snap:after F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, c.saved);
    }
}

}  // namespace

namespace {

// A TAB that did not fit at the end of a line begins the next one; deleting
// it lets the line above take the rest, and the cursor goes along with it.
TEST(LineEdits, BackspaceOverATabThatBeganALine) {
    const std::string a24(24, 'a');
    Session s;
    // The TAB needs more than the two cells left after 24 a's, so it begins row 2. Left from the
    // end stops on b, and Backspace deletes the TAB before it. That leaves 25 characters and the
    // mark on row 1; the Z makes 26, and the mark moves to row 2.
    s.run("x\r\n" + a24 + "\tb", "F10 Ctrl+E Left BS snap:after \"Z\" snap:typed F2 \"y\" F3");
    EXPECT_EQ(s.result.status, 0) << s.result.err;
    EXPECT_EQ(s.saved, "x\r\n" + a24 + "Zb");
    EXPECT_EQ(s.snap("after").row(1), full_width(a24 + "b") + line_end_mark) << s.snap("after").text();
    EXPECT_EQ(s.snap("after").row(2), "");
    EXPECT_TRUE(s.snap("after").cursor_at(1, 24));
    EXPECT_EQ(s.snap("typed").row(1), full_width(a24 + "Zb")) << s.snap("typed").text();
    EXPECT_EQ(s.snap("typed").row(2), line_end_mark);
}

}  // namespace

namespace {

TEST(LineEdits, TypingAndCuttingAtATabThatBeganALine) {
    const std::string a24(24, 'a');
    {
        SCOPED_TRACE("typing");
        Session s;
        // Down puts the cursor on the TAB at the start of row 1. The typed c and d go in before it
        // and fill cells 24 and 25 of row 0, so the TAB still begins row 1 and the cursor stays on
        // it.
        s.run(a24 + "\tb", "F10 Down \"cd\" snap:typed F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, a24 + "cd\tb");
        EXPECT_EQ(s.snap("typed").row(0), full_width(a24 + "cd"));
        EXPECT_TRUE(s.snap("typed").cursor_at(1, 0));
    }
    {
        SCOPED_TRACE("cutting the last line");
        Session s;
        // Ctrl+D works on the display line, not on everything up to the previous CR LF: only the
        // TAB and b go, and the 24 a's above stay. The cursor moves up to the end of that row,
        // column 24, where the Z is then typed.
        s.run("x\r\n" + a24 + "\tb", "F10 Down Down Ctrl+D snap:cut \"Z\" F2 \"y\" F3");
        EXPECT_EQ(s.result.status, 0) << s.result.err;
        EXPECT_EQ(s.saved, "x\r\n" + a24 + "Z");
        EXPECT_EQ(s.snap("cut").row(1), full_width(a24) + line_end_mark);
        EXPECT_EQ(s.snap("cut").row(2), "");
        EXPECT_TRUE(s.snap("cut").cursor_at(1, 24));
    }
}

}  // namespace
