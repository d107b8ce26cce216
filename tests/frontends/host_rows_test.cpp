// The rows under the terminal's picture, played on the model terminal:
// each at the whole width, written again only when it changed, rows no
// longer used blanked, the cursor back where it was.
#include "platform/linux/terminal/host_rows.h"

#include <gtest/gtest.h>

#include "support/model_terminal.h"

namespace {

std::string trimmed(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

TEST(TerminalHostRows, WritesChangedRowsAndBlanksTheRest) {
    TerminalCaps caps;
    if (!load_terminal_caps("xterm-256color", caps)) GTEST_SKIP() << "no terminfo entry for xterm-256color";
    model::Terminal t(40, 6, false);
    t.row = 1, t.col = 7;
    TerminalHostRows rows;
    const std::string wide = "MEMO.TXT  " + std::string(40, 'x');
    t.feed(rows.update(caps, 3, 40, 6, {wide, "F1 help", "\u3042\u3044"}));
    EXPECT_EQ(trimmed(t.row_text(3)), wide.substr(0, 38) + "\u2026");  // cut to the width, with …
    EXPECT_EQ(trimmed(t.row_text(4)), "F1 help");
    EXPECT_EQ(trimmed(t.row_text(5)), "\u3042\u3044");
    EXPECT_EQ(std::make_pair(t.row, t.col), std::make_pair(1, 7));
    EXPECT_EQ(t.faults(), 0);
    // Unchanged: nothing is sent.
    EXPECT_EQ(rows.update(caps, 3, 40, 6, {wide, "F1 help", "\u3042\u3044"}), "");
    // One row changed, one gone: only those are written.
    const int printed = t.printed;
    t.feed(rows.update(caps, 3, 40, 6, {wide, "F2 save"}));
    EXPECT_EQ(trimmed(t.row_text(4)), "F2 save");
    EXPECT_EQ(trimmed(t.row_text(5)), "");
    EXPECT_EQ(t.printed - printed, 80);  // two rows of 40 columns
    // After the screen was painted afresh, everything again.
    rows.forget();
    EXPECT_NE(rows.update(caps, 3, 40, 6, {wide, "F2 save"}), "");
}

}  // namespace
