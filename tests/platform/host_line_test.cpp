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

// The key names follow while there is room, as fully as it allows, the
// mode fields giving way to compact ones first; a message or the help
// stands alone.
TEST(HostLine, NamesTheKeysWhileThereIsRoom) {
    const std::string kana = "\xE3\x81\x8B\xE3\x81\xAA";  // かな
    const struct {
        KeyNames keys;
        int columns;
        std::string line;
    } cases[] = {
        {KeyNames::function_keys, 90, "MEMO.TXT  Shift-JIS CR LF  kana  learning off  F1 help  F2 save  F3 quit  F10 " + kana + "/direct"},
        {KeyNames::function_keys, 80, "MEMO.TXT  SJIS CRLF kana learn off  F1 help  F2 save  F3 quit  F10 " + kana + "/direct"},
        {KeyNames::function_keys, 60, "MEMO.TXT  SJIS CRLF kana learn off  F1 help F2 save F3 quit"},
        {KeyNames::function_keys, 54, "MEMO.TXT  Shift-JIS CR LF  kana  learning off  F1 help"},
        {KeyNames::function_keys, 40, "MEMO.TXT  SJIS CRLF kana learn off"},
        {KeyNames::with_alt_digits, 120,
         "MEMO.TXT  Shift-JIS CR LF  kana  learning off  F1/Alt+1 help  F2/Alt+2 save  F3/Alt+3 quit  F10/Alt+0 " + kana + "/direct"},
        {KeyNames::with_alt_digits, 54, "MEMO.TXT  SJIS CRLF kana learn off  F1/Alt+1 help"},
        {KeyNames::none, 200, "MEMO.TXT  Shift-JIS CR LF  kana  learning off"},
    };
    for (const auto& c : cases) {
        HostLineFacts f = facts("MEMO.TXT");
        f.keys = c.keys;
        EXPECT_EQ(format_host_line(f, c.columns), c.line) << c.columns;
        EXPECT_LE(text_columns(format_host_line(f, c.columns)), c.columns);
    }
    HostLineFacts f = facts("MEMO.TXT");
    f.keys = KeyNames::function_keys;
    f.message = other_editors_key_hint;
    EXPECT_EQ(format_host_line(f, 200), "MEMO.TXT  F2 saves, F3 quits, F1 shows the keys");
    f.message.clear();
    f.help = true;
    EXPECT_EQ(format_host_line(f, 200), "MEMO.TXT  Help (any key goes back)");
    f.help_inline = true;
    const std::string line = format_host_line(f, host_line_unlimited);
    EXPECT_EQ(line, "MEMO.TXT  Help (any key goes back): F2 save, F3 quit, F4 learning, F10 kana/direct, "
                    "Ctrl+T text start, Ctrl+E text end, Ctrl+C copy line, Ctrl+D cut line, Ctrl+V paste line, "
                    "Ctrl+I size, Tab katakana, Shift+Tab full-width");
}

// The help's six rows in English, aligned, at most as wide as asked: the
// Alt+digits named where they fit, the actions shortened before that.
TEST(HostLine, TheHelpInEnglishFitsTheWidth) {
    for (KeyNames keys : {KeyNames::function_keys, KeyNames::with_alt_digits})
        for (int columns : {200, 80, 60, 54, 40, 20}) {
            const std::vector<std::string> rows = help_in_english(keys, columns);
            ASSERT_EQ(rows.size(), 6u);
            for (const std::string& r : rows) EXPECT_LE(text_columns(r), columns) << r;
            EXPECT_EQ(rows[0].find("F2"), 0u) << rows[0];
            EXPECT_EQ(rows[0].find("Ctrl+C"), rows[3].find("Ctrl+I")) << "aligned";
        }
    EXPECT_EQ(help_in_english(KeyNames::with_alt_digits, 80)[3], "F10/Alt+0 kana / direct input         Ctrl+I    document size");
    EXPECT_EQ(help_in_english(KeyNames::with_alt_digits, 54)[3], "F10/Alt+0 kana/direct  Ctrl+I    size");
    EXPECT_EQ(help_in_english(KeyNames::function_keys, 80)[3], "F10    kana / direct input         Ctrl+I    document size");
}

// With fewer rows than the help has, the bindings run on, line after line,
// and "…" ends what was cut.
TEST(HostLine, TheHelpInEnglishOnFewerRows) {
    EXPECT_EQ(help_in_lines(KeyNames::function_keys, 80, 6), help_in_english(KeyNames::function_keys, 80));
    const std::vector<std::string> three = help_in_lines(KeyNames::with_alt_digits, 80, 3);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], "F2/Alt+2 save, F3/Alt+3 quit, F4/Alt+4 learning, F10/Alt+0 kana/direct,");
    EXPECT_EQ(three[2], "Ctrl+V paste line, Ctrl+I size, Tab katakana, Shift+Tab full-width");
    const std::vector<std::string> one = help_in_lines(KeyNames::function_keys, 40, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0], "F2 save, F3 quit, F4 learning, \u2026");
    for (const std::string& r : help_in_lines(KeyNames::with_alt_digits, 54, 2)) EXPECT_LE(text_columns(r), 54) << r;
}

// Other editors' save and quit keys, which the editor ignores; its own
// Ctrl keys and the plain letters are not among them.
TEST(HostLine, OtherEditorsKeys) {
    for (uint16_t key : {0x1F13, 0x2D18, 0x1011, 0x180F, 0x1117}) EXPECT_TRUE(is_other_editors_key(key)) << key;
    for (uint16_t key : {0x2E03, 0x2004, 0x2F16, 0x1205, 0x1414, 0x1709, 0x1F73, 0x3C00, 0x0F09})
        EXPECT_FALSE(is_other_editors_key(key)) << key;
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
