// Every key of the main loop's table at work on one document: a letter
// typed after each move shows where the move left the cursor.
#include <gtest/gtest.h>

#include <string>

#include "document_e2e/document_support.h"

namespace {

TEST(KeyTable, EditSaveAndReopen) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", "one\r\ntwo\r\nthree");
    const std::string keys =
        "F10 "
        "Ctrl+E \"E\" "          // end of the text
        "Ctrl+T \"T\" "          // start of the text
        "Right \"R\" Left \"L\" "
        "Down \"D\" Home \"H\" End \"N\" "
        "Up \"U\" PgDn PgUp \"P\" "   // the window already shows everything
        "Ctrl+C Down Ctrl+V "    // copy the first line above the second
        "Ctrl+D Ctrl+V "         // cut the third line and put it back
        "F3 \"y\"";
    RunResult r = m.run({"MEMO.TXT"}, keys);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string saved = "ToLRneUP\r\nToLRneUP\r\nHtwoDN\r\nthreeE";
    EXPECT_EQ(m.read("MEMO.TXT"), saved);

    r = m.run({"MEMO.TXT"}, snap.at("reopened") + "F3");
    EXPECT_EQ(r.status, 0) << r.err;
    Screen s = snap["reopened"];
    EXPECT_EQ(s.row(0), full_width("ToLRneUP") + "¶");
    EXPECT_EQ(s.row(1), full_width("ToLRneUP") + "¶");
    EXPECT_EQ(s.row(2), full_width("HtwoDN") + "¶");
    EXPECT_EQ(s.row(3), full_width("threeE") + "¶");
    EXPECT_EQ(s.row(4), "");
    EXPECT_TRUE(s.cursor_at(0, 0));
    EXPECT_EQ(m.read("MEMO.TXT"), saved);
}

}  // namespace
