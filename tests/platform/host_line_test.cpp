// The host's line: what it says, and that it fits the terminal's frame.
#include "platform/screen/host_line.h"

#include <gtest/gtest.h>

namespace {

HostLineFacts facts(const std::string& name) {
    HostLineFacts f;
    f.name = name;
    return f;
}

TEST(HostLine, SaysTheNameFormModesAndMessage) {
    HostLineFacts f = facts("MEMO.TXT");
    EXPECT_EQ(format_host_line(f), "MEMO.TXT  Shift-JIS CR LF  kana  learning off");
    f.modified = true;
    f.kana = false;
    f.learning = true;
    f.form.utf8 = true;
    f.form.lf_line_ends = true;
    EXPECT_EQ(format_host_line(f), "MEMO.TXT  UTF-8 LF  modified  direct  learning on");
    f.modified = false;
    f.saved = true;
    f.saved_hour = 9;
    f.saved_minute = 5;
    EXPECT_EQ(format_host_line(f), "MEMO.TXT  UTF-8 LF  saved 09:05  direct  learning on");
    f.message = "Enter or Esc ends the composition first";
    EXPECT_EQ(format_host_line(f), "MEMO.TXT  Enter or Esc ends the composition first");
}

TEST(HostLine, FitsFiftyFourColumns) {
    // Too long in words: the compact fields; a long name shortened with …
    HostLineFacts f = facts("NOTEBOOK.TXT");
    f.saved = true;
    f.form.lf_line_ends = true;
    EXPECT_EQ(format_host_line(f), "NOTEBOOK.TXT  SJIS LF saved 00:00 kana learn off");
    f = facts("\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE3\x81\xAE\xE3\x81\xA8\xE3\x81\xA6\xE3\x82\x82\xE9\x95\xB7"
              "\xE3\x81\x84\xE5\x90\x8D\xE5\x89\x8D\xE3\x81\xAE\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB.txt");
    f.modified = true;
    const std::string line = format_host_line(f);
    EXPECT_LE(text_columns(line), host_line_columns) << line;
    EXPECT_NE(line.find("\xE2\x80\xA6"), std::string::npos) << line;  // …
    EXPECT_NE(line.find("modified"), std::string::npos) << line;
    // A long message gives way too.
    f = facts("A.TXT");
    f.message = std::string(80, 'x');
    EXPECT_LE(text_columns(format_host_line(f)), host_line_columns);
}

TEST(HostLine, MessagesOfTextLeftOut) {
    host_text_left_out(1, 0x1F600);
    EXPECT_EQ(host_current_message(), "Not typed: \xF0\x9F\x98\x80 (U+1F600) has no Shift-JIS form");
    EXPECT_TRUE(host_take_bell());
    EXPECT_FALSE(host_take_bell());  // once
    host_text_left_out(3, 0x01);
    EXPECT_EQ(host_current_message(), "Not typed: U+0001 and 2 more have no Shift-JIS form");
    // A paste cut short in steps is counted as one, until it is shown; the
    // next key of the user's own clears it.
    host_paste_cut(1);
    host_paste_cut(999);
    EXPECT_EQ(host_current_message(), "Paste stopped: 1000 characters left out");
    host_key_typed();
    EXPECT_EQ(host_current_message(), "Paste stopped: 1000 characters left out");  // not shown yet
    host_message_shown();
    host_paste_cut(2);
    EXPECT_EQ(host_current_message(), "Paste stopped: 2 characters left out");
    host_message_shown();
    host_key_typed();
    EXPECT_EQ(host_current_message(), "");
    host_take_bell();
}

}  // namespace
