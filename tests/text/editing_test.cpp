// Insertion, deletion, line copy, cut and paste on the text and its table.
#include "text_fixture.h"

namespace {

using EditingTest = TextTest;

// Answers the message that a refused insert or paste shows. A test queues one and then expects
// none left, which proves that the message came up and waited.
constexpr uint16_t enter_key = 0x1C0D;

// Gives n display lines. The last has no line end in the string, since the CR LF that closes the
// text serves for it.
std::string lines_of(int n) { return repeat("L\r\n", n - 1) + "L"; }

// The table the whole text would have, laid out from scratch.
std::vector<std::pair<int, int>> fresh_layout() {
    // Follows layout_line from offset 0, each line starting where the one before ended, and keeps
    // the start and character count of each. It reads nothing from LineTable, so it can serve as
    // the reference for that table.
    std::vector<std::pair<int, int>> out;
    uint16_t p = 0;
    for (int i = 0; i <= max_line; ++i) {
        LaidLine laid = layout_line(p);
        bool last = laid.next >= TextBuffer.text_length;
        // The table's entry for the last line is one higher than the count layout_line gives, so
        // one is added here to match.
        out.push_back({p, laid.count + (last ? 1 : 0)});
        p = laid.next;
        if (last) break;
    }
    return out;
}

// The laid-out lines agree with a fresh layout (after laying out the rest).
void expect_table_matches_text() {
    // After an edit the lines below the window may not be laid out yet, and line_count would fall
    // short. This call changes the table, so a test that looks at laid_through has to do so before
    // using this helper.
    layout_through(max_line);
    auto want = fresh_layout();
    // A wrong count ends this helper before the loop could compare entries beyond the table's end;
    // the calling test still goes on.
    ASSERT_EQ(LineTable.line_count, static_cast<int>(want.size()));
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(LineTable.line_start[i], want[i].first) << "line " << i;
        EXPECT_EQ(LineTable.line_chars[i], want[i].second) << "line " << i;
    }
}

TEST_F(EditingTest, TypingInsideALine) {
    load("abc\r\nxyz");
    put_cursor(0, 0, 1);
    insert_text("Q");
    EXPECT_EQ(doc(), "aQbc\r\nxyz");
    EXPECT_EQ(closing(), "\r\n");
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 2);
    EXPECT_EQ(ViewState.cursor_byte, 2);
    EXPECT_EQ(EditorFlags.modified, 1);
    EXPECT_EQ(LineTable.line_start[1], 6);
    expect_table_matches_text();
}

TEST_F(EditingTest, TheTwentySixthCharPushesTheLineEndDown) {
    load(std::string(25, 'a') + "\r\nzz");
    put_cursor(0, 0, 25);
    insert_text("b");
    EXPECT_EQ(chars(0), 26);
    EXPECT_EQ(line(1), "\r\n");
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_byte, 26);
    expect_table_matches_text();
}

TEST_F(EditingTest, EnterSplitsTheLine) {
    load("abcdefgh");
    put_cursor(0, 0, 5);
    insert_text("\r\n");
    EXPECT_EQ(doc(), "abcde\r\nfgh");
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    // The split is at byte 5 and the new line end takes two bytes, so fgh starts at 7.
    EXPECT_EQ(ViewState.cursor_byte, 7);
    expect_table_matches_text();
}

TEST_F(EditingTest, EnterOnRowFiveScrolls) {
    load(lines_of(20));
    put_cursor(0, 5, 1);
    insert_text("\r\n");
    EXPECT_EQ(ViewState.top_line, 1);
    EXPECT_EQ(ViewState.cursor_line, 6);
    EXPECT_EQ(row(), 5);
    expect_table_matches_text();
}

TEST_F(EditingTest, InsertAtColumnZeroOfTheTopRowShowsTheLineAbove) {
    load(lines_of(20));
    put_cursor(3, 3, 0);
    insert_text("Q");
    EXPECT_EQ(ViewState.top_line, 2);
    EXPECT_EQ(row(), 1);
    EXPECT_EQ(ViewState.cursor_col, 1);
    EXPECT_EQ(line(3), "QL\r\n");
}

TEST_F(EditingTest, EmptyStringChangesNothingButTheFlag) {
    load("abc");
    insert_text("");
    EXPECT_EQ(doc(), "abc");
    // The flag is set even though no byte was inserted, so callers cannot take it as proof that
    // the text differs.
    EXPECT_EQ(EditorFlags.modified, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
}

TEST_F(EditingTest, LimitAt15999And16000Bytes) {
    load(std::string(15999, 'a'));
    text_end();
    insert_text("b");
    // The limit of 16000 does not count the closing CR LF: 15999 + 1 + 2 = 16002.
    EXPECT_EQ(TextBuffer.text_length, 16002);
    EXPECT_EQ(closing(), "\r\n");
    // Cleared so that a refused insert that still set the flag would show up in the loop.
    EditorFlags.modified = 0;
    const std::string before = doc();

    for (const char* s : {"\x82\xa0", "c", "\r\n"}) {
        SCOPED_TRACE(s);
        test_queue_keys({enter_key});
        insert_text(s);
        EXPECT_EQ(test_keys_left(), 0u);   // the message waited for the key
        EXPECT_EQ(TextBuffer.text_length, 16002);
        EXPECT_EQ(doc(), before);
        EXPECT_EQ(EditorFlags.modified, 0);
    }
}

TEST_F(EditingTest, TwoBytesAt15999AreRefused) {
    load(std::string(15999, 'a'));
    test_queue_keys({enter_key});
    // One byte is still free, but the character needs two. It is refused whole, since half of it
    // would leave a lone lead byte; the length stays 15999 + 2.
    insert_text("\x82\xa0");
    EXPECT_EQ(test_keys_left(), 0u);
    EXPECT_EQ(TextBuffer.text_length, 16001);
    EXPECT_EQ(EditorFlags.modified, 0);
    EXPECT_EQ(ViewState.cursor_col, 0);
}

TEST_F(EditingTest, BackspaceJoinsTwoLines) {
    load("abc\r\nxyz\r\nend");
    put_cursor(0, 1, 0);
    // Goes from byte 5 to the CR at byte 3. CR LF is one character, so deleting one joins the
    // lines.
    step_left();
    delete_chars(1);
    EXPECT_EQ(doc(), "abcxyz\r\nend");
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 3);
    EXPECT_EQ(ViewState.cursor_byte, 3);
    EXPECT_EQ(LineTable.line_count, 2);
    expect_table_matches_text();
}

TEST_F(EditingTest, BackspaceAfterAFullLineDeletesItsLastChar) {
    load(std::string(25, 'a') + "bc");
    put_cursor(0, 1, 0);
    step_left();
    delete_chars(1);
    EXPECT_EQ(doc(), std::string(25, 'a') + "c");
    EXPECT_EQ(chars(0), 26);
    EXPECT_EQ(line(1), "\r\n");
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 25);
    EXPECT_EQ(ViewState.cursor_byte, 25);
}

// With the TAB gone the line above takes the characters after it; the
// cursor stays on the character that followed the TAB.
TEST_F(EditingTest, BackspaceOverATabThatBeganALine) {
    struct Case {
        const char* name;
        std::string rest;   // after the TAB and b
        int line_count;
    };
    for (const Case& c : {Case{"at the end of the text", "", 2}, Case{"inside the text", "\r\nmore", 3}}) {
        SCOPED_TRACE(c.name);
        reset_text_state();
        load("x\r\n" + std::string(24, 'a') + "\tb" + c.rest);
        // On the b, just after the TAB, so that the step back lands on the TAB itself.
        put_cursor(0, 2, 1);
        step_left();
        EXPECT_EQ(ViewState.cursor_col, 0);
        delete_chars(1);
        EXPECT_EQ(doc(), "x\r\n" + std::string(24, 'a') + "b" + c.rest);
        EXPECT_EQ(LineTable.line_count, c.line_count);
        EXPECT_EQ(ViewState.cursor_line, 1);
        EXPECT_EQ(ViewState.cursor_col, 24);
        EXPECT_EQ(ViewState.cursor_byte, 27);   // on the b
        EXPECT_LE(ViewState.cursor_byte, TextBuffer.text_length - 2);
        // Typing shows that line, column and byte mean the same place: the Z has to land right
        // before the b.
        insert_text("Z");
        EXPECT_EQ(doc(), "x\r\n" + std::string(24, 'a') + "Zb" + c.rest);
        EXPECT_EQ(closing(), "\r\n");
        expect_table_matches_text();
    }
}

TEST_F(EditingTest, BackspaceOverATabOnTheTopRow) {
    load(repeat("L\r\n", 5) + std::string(24, 'a') + "\tb\r\nend");
    put_cursor(6, 6, 1);
    step_left();
    delete_chars(1);
    EXPECT_EQ(ViewState.top_line, 5);
    EXPECT_EQ(ViewState.cursor_line, 5);
    EXPECT_EQ(ViewState.cursor_col, 24);
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], 'b');
}

// Typing at a TAB that began a line: the line above takes the typed
// characters, and the cursor stays after them, on the TAB.
TEST_F(EditingTest, TypingAtATabThatBeganALine) {
    load(std::string(24, 'a') + "\tb");
    put_cursor(0, 1, 0);
    insert_text("c");
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], '\t');
    // A second character checks that the insert place is right after the first: the text must read
    // cd before the TAB.
    insert_text("d");
    EXPECT_EQ(doc(), std::string(24, 'a') + "cd\tb");
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], '\t');
    expect_table_matches_text();
}

TEST_F(EditingTest, CutTheLastLineAfterALineEndedByATab) {
    load("x\r\n" + std::string(24, 'a') + "\tb");
    put_cursor(0, 2, 0);
    clip_line(0);
    EXPECT_EQ(doc(), "x\r\n" + std::string(24, 'a'));
    EXPECT_EQ(LineTable.line_count, 2);
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 24);
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 2);
    insert_text("Z");
    EXPECT_EQ(doc(), "x\r\n" + std::string(24, 'a') + "Z");
    EXPECT_EQ(closing(), "\r\n");
}

// The line above the window ended at a TAB that did not fit; cutting the
// line that began with it lets that line take what followed.
TEST_F(EditingTest, CutOnTheTopRowAfterALineEndedByATab) {
    load(repeat("L\r\n", 5) + std::string(24, 'a') + "\tb\r\ncd\r\nend");
    put_cursor(6, 6, 1);
    clip_line(0);
    EXPECT_EQ(doc(), repeat("L\r\n", 5) + std::string(24, 'a') + "cd\r\nend");
    EXPECT_EQ(ViewState.top_line, 5);
    EXPECT_EQ(ViewState.cursor_line, 5);
    EXPECT_EQ(ViewState.cursor_col, 24);
    EXPECT_EQ(TextBuffer.text[ViewState.cursor_byte], 'c');
    expect_table_matches_text();
}

TEST_F(EditingTest, DeleteOnTheClosingCrDoesNothing) {
    load("ab\r\n");
    put_cursor(0, 1, 0);
    delete_chars(1);
    EXPECT_EQ(doc(), "ab\r\n");
    EXPECT_EQ(EditorFlags.modified, 0);
    delete_chars(3);   // a span that runs into the closing line end
    put_cursor(0, 0, 1);
    // From the b, three characters would be the b, the CR LF and the closing CR LF. The span is
    // refused as a whole, not shortened, so even the b stays.
    delete_chars(3);
    EXPECT_EQ(doc(), "ab\r\n");
}

TEST_F(EditingTest, DeleteTakesWholeCharacters) {
    load("\x82\xa0\r\nz");
    // The two bytes form one character, so a count of 1 removes both.
    delete_chars(1);
    EXPECT_EQ(doc(), "\r\nz");
    delete_chars(1);   // CR LF is one character
    EXPECT_EQ(doc(), "z");
}

TEST_F(EditingTest, LoneLeadByteIsDeletedAlone) {
    // The lead byte is directly followed by the closing CR. Taking the two as a pair would let the
    // delete below remove that CR and break the end of the text.
    load("ab\x82");
    line_end();
    step_left();
    EXPECT_EQ(ViewState.cursor_byte, 2);
    delete_chars(1);
    EXPECT_EQ(doc(), "ab");
    EXPECT_EQ(closing(), "\r\n");
    EXPECT_EQ(chars(0), 4);
}

TEST_F(EditingTest, CopyAMiddleLineAndPasteItBeforeAnother) {
    load("one\r\ntwo\r\nthree");
    put_cursor(0, 1, 1);
    // An argument of 1 copies and 0 cuts. Either way the whole display line is taken, whatever
    // column the cursor is in.
    clip_line(1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LineClipboard.clip_bytes)), "two\r\n");
    EXPECT_EQ(LineClipboard.clip_length, 5);
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    // Copying changes no text, so the flag must stay clear.
    EXPECT_EQ(EditorFlags.modified, 0);
    put_cursor(0, 2, 2);
    paste_line();
    EXPECT_EQ(doc(), "one\r\ntwo\r\ntwo\r\nthree");
    EXPECT_EQ(ViewState.cursor_line, 3);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_byte, 15);
    expect_table_matches_text();
}

TEST_F(EditingTest, CopyTheLastLineAndPasteItJoined) {
    load("one\r\ntwo\r\nthree");
    put_cursor(0, 2, 3);
    // The last line is copied without the CR LF that closes the text, so pasting it starts no new
    // line and it runs into what follows.
    clip_line(1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LineClipboard.clip_bytes)), "three");
    EXPECT_EQ(ViewState.cursor_line, 2);
    EXPECT_EQ(ViewState.cursor_col, 0);
    put_cursor(0, 0, 2);
    // Inserted at column 0 again, although the cursor stood at column 2; it ends after the five
    // pasted characters.
    paste_line();
    EXPECT_EQ(doc(), "threeone\r\ntwo\r\nthree");
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(ViewState.cursor_col, 5);
}

TEST_F(EditingTest, CutMiddleLastAndEmptyLastLines) {
    // The three cuts build on each other: each starts from the text and cursor that the one before
    // left.
    load("one\r\ntwo\r\nthree");
    put_cursor(0, 1, 2);
    clip_line(0);
    EXPECT_EQ(doc(), "one\r\nthree");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LineClipboard.clip_bytes)), "two\r\n");
    // The cursor keeps its line number and now stands on three, which moved up, so the next cut
    // takes that line without a move.
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(EditorFlags.modified, 1);
    expect_table_matches_text();

    clip_line(0);   // the last line: cut without the closing line end
    EXPECT_EQ(doc(), "one\r\n");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LineClipboard.clip_bytes)), "three");
    EXPECT_EQ(ViewState.cursor_line, 1);
    // The line end of one stays, so an empty last line remains and the cursor is on its closing
    // CR.
    EXPECT_EQ(ViewState.cursor_byte, 5);

    clip_line(0);   // the empty last line: the line above goes
    EXPECT_EQ(doc(), "");
    EXPECT_EQ(std::string(reinterpret_cast<char*>(LineClipboard.clip_bytes)), "one\r\n");
    EXPECT_EQ(ViewState.cursor_line, 0);
    EXPECT_EQ(LineTable.line_count, 1);
    expect_table_matches_text();
}

TEST_F(EditingTest, CutOnAnEmptyDocumentEmptiesTheClipboard) {
    load("");
    // Filled first, with the ending NUL as fourth byte, so that the test can see the cut clear it.
    memcpy(LineClipboard.clip_bytes, "x\r\n", 4);
    LineClipboard.clip_length = 3;
    clip_line(0);
    EXPECT_EQ(LineClipboard.clip_length, 0);
    EXPECT_EQ(LineClipboard.clip_bytes[0], 0);
    // Two bytes are the closing CR LF alone, which a cut never removes.
    EXPECT_EQ(TextBuffer.text_length, 2);
    EXPECT_EQ(EditorFlags.modified, 0);
    paste_line();   // empty clipboard: nothing
    EXPECT_EQ(TextBuffer.text_length, 2);
    EXPECT_EQ(EditorFlags.modified, 0);
}

TEST_F(EditingTest, CopyOnRowFiveLeavesTheWindowScrolled) {
    load(lines_of(20));
    put_cursor(0, 5, 0);
    clip_line(1);
    // The cursor is back on its line, but the window has moved down by one, so the same line is
    // now on row 4.
    EXPECT_EQ(ViewState.top_line, 1);
    EXPECT_EQ(ViewState.cursor_line, 5);
    EXPECT_EQ(row(), 4);
    EXPECT_EQ(ViewState.cursor_col, 0);
}

// The clipboard's length says what was copied, so a NUL byte in a line
// does not cut the paste short.
TEST_F(EditingTest, PasteKeepsANulByte) {
    load("xy");
    // The sixth byte is the literal's ending NUL; clip_length leaves it out and counts the inner
    // one.
    memcpy(LineClipboard.clip_bytes, "ab\0cd", 6);
    LineClipboard.clip_length = 5;
    put_cursor(0, 0, 1);
    paste_line();
    // The length is given because a std::string made from the bare literal would stop at the inner
    // NUL. The paste goes before the x, at the start of the line.
    EXPECT_EQ(doc(), std::string("ab\0cdxy", 7));
    EXPECT_EQ(ViewState.cursor_col, 5);
}

TEST_F(EditingTest, PasteObeysTheLimit) {
    load(std::string(15998, 'a'));
    memcpy(LineClipboard.clip_bytes, "abc", 4);
    LineClipboard.clip_length = 3;
    test_queue_keys({enter_key});
    // 15998 + 3 is one over the limit. The paste is refused whole, with no part of it inserted, so
    // the length stays 15998 + 2.
    paste_line();
    EXPECT_EQ(test_keys_left(), 0u);
    EXPECT_EQ(TextBuffer.text_length, 16000);
}

// The pass lays out only the window after a change; what lies below is laid
// out again when reached and then agrees with the text.
TEST_F(EditingTest, RelayoutLaysOutTheWindowOnly) {
    load(lines_of(40));
    put_cursor(0, 2, 1);
    insert_text("abc");
    // Read before expect_table_matches_text lays out the rest, which would hide how far the edit
    // went.
    EXPECT_EQ(LineTable.laid_through, 7);
    EXPECT_EQ(LineTable.line_count, 8);
    EXPECT_EQ(LineTable.line_start[3], 12);
    EXPECT_EQ(LineTable.line_start[7], 24);
    expect_table_matches_text();
}

TEST_F(EditingTest, RelayoutWalksOnWhenLinesMove) {
    // A wrapping line: every later display line moves.
    load(std::string(30, 'a') + "\r\n" + lines_of(30));
    put_cursor(0, 1, 2);
    insert_text(std::string(22, 'b').c_str());
    expect_table_matches_text();
    text_end();
    EXPECT_EQ(ViewState.cursor_byte, TextBuffer.text_length - 2);
}

TEST_F(EditingTest, ManyEditsKeepTheTableInStepWithTheText) {
    load(lines_of(12) + "\t" + std::string(40, 'w') + "\r\n\x82\xa0\x82\xa2");
    const char* inserts[] = {"x", "\r\n", "\t", "\x82\xa4", "yyyyyyyyyyyyyyyyyyyyyyyyyy"};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        int line = (round * 7) % 14;
        put_cursor(line > 5 ? line - 5 : 0, line, round % 5);
        // Every third round is a backspace, which keeps deletes mixed in among the inserts.
        if (round % 3 == 2) {
            step_left();
            delete_chars(1);
        } else {
            insert_text(inserts[round % 5]);
        }
        EXPECT_EQ(closing(), "\r\n");
        expect_table_matches_text();
        // Later rounds build on this one's table, so after a first failure they would only repeat
        // it.
        if (HasFailure()) return;
    }
}

}  // namespace
