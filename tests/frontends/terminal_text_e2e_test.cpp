// The terminal's text picture in a real terminal (tmux, 80 x 24): the pane
// is read back as text, the document, the status row, the composition and
// a candidate as the characters they are, the pane's cursor on the cursor's
// cell, a save byte for byte; the too-small terminal takes no key; under
// each TERM that describes the pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "frontends/terminal_pane.h"

namespace {

using namespace e2e;

class TerminalText : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
#if !MIBR_HAVE_TERMINAL
        GTEST_SKIP() << "built without the terminal front end";
#endif
        if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
        if (output_of(std::string("infocmp ") + GetParam() + " >/dev/null 2>&1 && echo ok") != "ok\n")
            GTEST_SKIP() << "no terminfo entry for " << GetParam();
    }
    std::string trace() const { return m.host("terminal.trace"); }
    Machine m;
};

TEST_P(TerminalText, ShowsTheDocumentAsTextAndSavesItByteForByte) {
    m.write("DOC.TXT", "hello\r\n");
    // A Shift-JIS document, though the pane is UTF-8 and the file ASCII.
    Tmux t(text_pane(m, GetParam(), "", "LC_ALL=C.UTF-8", "--encoding=shift-jis DOC.TXT"), 80, 24);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ｈｅｌｌｏ¶"; })) << t.capture();
    EXPECT_EQ(lcd_row(t.capture(), 6).find("【ＤＯＣ．ＴＸＴ】"), 0u) << t.capture();
    int top, left;
    ASSERT_TRUE(frame_at(t.capture(), top, left));
    EXPECT_EQ(left, (80 - 54) / 2);
    EXPECT_EQ(top, (24 - 9) / 2);
    EXPECT_EQ(t.cursor(), std::make_pair(left + 1, top + 1));  // before ｈ

    t.send({"-l", "nihongo"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "にほんご＿"; })) << t.capture();
    t.send({"Space"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "日本語＿"; })) << t.capture();
    t.send({"Enter"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "日本語ｈｅｌｌｏ¶"; })) << t.capture();
    EXPECT_EQ(lcd_row(t.capture(), 6), "");
    // The cursor before ｈ, the fourth cell.
    EXPECT_TRUE(eventually([&] { return t.cursor() == std::make_pair(left + 1 + 2 * 3, top + 1); }))
        << t.cursor().first << "," << t.cursor().second;

    t.send({"F2"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 6), "（ｙ／ｎ／Ｅｓｃ）"); })) << t.capture();
    t.send({"y"});
    ASSERT_TRUE(eventually([&] { return m.read("DOC.TXT") == "\x93\xfa\x96\x7b\x8c\xea" "hello\r\n"; }))  // 日本語
        << t.capture();
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "finished"); })) << t.capture();
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
    EXPECT_FALSE(t.alternate_screen());
}

// The help screen has no cursor bar: the pane's cursor is hidden; back in
// the document it stands on the cursor's cell again.
TEST_P(TerminalText, TheCursorIsHiddenOnTheHelpScreen) {
    m.write("DOC.TXT", "abc\r\n");
    Tmux t(text_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    auto cursor_shown = [&] { return t.run({"display-message", "-p", "-t", "t", "#{cursor_flag}"}) == "1\n"; };
    EXPECT_TRUE(cursor_shown());
    t.send({"F1"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 0), "Ｍｉｂ"); })) << t.capture();
    EXPECT_TRUE(eventually([&] { return !cursor_shown(); }));
    t.send({"Escape"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    EXPECT_TRUE(eventually(cursor_shown));
    t.send({"End"});
    int top, left;
    ASSERT_TRUE(frame_at(t.capture(), top, left));
    EXPECT_TRUE(eventually([&] { return t.cursor() == std::make_pair(left + 1 + 2 * 3, top + 1); }));
}

// Characters of UTF-8 text: the cells a row of the pane holds.
int cells_of(const std::string& row) {
    int n = 0;
    for (unsigned char ch : row) n += (ch & 0xC0) != 0x80;
    return n;
}

// While a composition, a candidate or a question is on the status row, the
// pane's cursor stands there, where a terminal screen reader follows it:
// on the composition's mark, after the question; then back on the
// cursor's cell.
TEST_P(TerminalText, TheCursorStandsOnTheStatusRowWhileItIsInUse) {
    m.write("DOC.TXT", "abc\r\n");
    Tmux t(text_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    int top, left;
    ASSERT_TRUE(frame_at(t.capture(), top, left));
    const auto status_cell = [&](int c) { return std::make_pair(left + 1 + 2 * c, top + 7); };
    EXPECT_TRUE(eventually([&] { return t.cursor() == std::make_pair(left + 1, top + 1); }));

    t.send({"-l", "niho"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "にほ＿"; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return t.cursor() == status_cell(2); })) << t.cursor().first << "," << t.cursor().second;
    t.send({"-l", "ngo"});
    t.send({"Space"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "日本語＿"; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return t.cursor() == status_cell(3); }));
    t.send({"Enter"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "日本語ａｂｃ¶"; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return t.cursor() == std::make_pair(left + 1 + 2 * 3, top + 1); }));

    t.send({"F2"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 6), "（ｙ／ｎ／Ｅｓｃ）"); })) << t.capture();
    const int question = cells_of(lcd_row(t.capture(), 6));
    EXPECT_TRUE(eventually([&] { return t.cursor() == status_cell(question); }));
    t.send({"Escape"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == ""; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return t.cursor() == std::make_pair(left + 1 + 2 * 3, top + 1); }));
}

// A composition longer than the status row: its 27th cell is marked in
// the frame's right side.
TEST_P(TerminalText, ALongCompositionIsMarkedAtTheRowsEnd) {
    Tmux t(text_pane(m, GetParam()), 80, 24);
    int top = 0, left = 0;
    ASSERT_TRUE(eventually([&] { return frame_at(t.capture(), top, left); })) << t.capture();
    // q and x spell nothing: each stays one typed character, one cell.
    t.send({"-l", "qxqxqxqxqxqxqxqxqxqxqxqxqx"});
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::string> lines = pane_lines(t.capture());
        const std::string& status = lines[static_cast<size_t>(top + 7)];
        return has(status, "ｑｘｑｘ") && status.back() == '>';
    })) << t.capture();
    t.send({"Escape"});
    ASSERT_TRUE(eventually([&] {
        const std::vector<std::string> lines = pane_lines(t.capture());
        return lines[static_cast<size_t>(top + 7)].back() == '|';
    })) << t.capture();
}

// Too small: the message names the size needed and how to leave; keys are
// not acted on meanwhile, nor kept; grown, the picture is there at once.
TEST_P(TerminalText, TooSmallATerminalTakesNoKeys) {
    m.write("DOC.TXT", "abc\r\n");
    Tmux t(text_pane(m, GetParam()), 50, 20);
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "54 x 9") && has(t.capture(), "F3"); })) << t.capture();
    ASSERT_TRUE(eventually([&] { return traced(trace(), "mode 5"); }));
    // Each key is answered with the bell (caught from the pane's output)
    // before the next is sent, and none is read by the editor.
    const std::string output = m.host("pane.out");
    t.run({"pipe-pane", "-t", "t", "-O", "cat >> " + shell_quoted(output)});
    auto bells = [&] {
        const std::string out = read_whole_file(output);
        return static_cast<int>(std::count(out.begin(), out.end(), '\a'));
    };
    const std::vector<std::vector<std::string>> keys = {{"-l", "x"}, {"F10"}, {"-l", "z"}, {"F3"}, {"-l", "y"}};
    for (size_t i = 0; i < keys.size(); ++i) {
        t.send(keys[i]);
        ASSERT_TRUE(eventually([&] { return bells() == static_cast<int>(i) + 1; })) << "key " << i << ": " << bells();
    }
    EXPECT_EQ(keys_read(trace()), 0);
    t.run({"resize-window", "-t", "t", "-x", "80", "-y", "24"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    EXPECT_EQ(keys_read(trace()), 0);
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "finished"); })) << t.capture();
    EXPECT_EQ(keys_read(trace()), 1);
    EXPECT_EQ(m.read("DOC.TXT"), "abc\r\n");
}

// A test's name for the TERM it runs under.
std::string term_name(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& ch : name)
        if (ch == '-') ch = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalText, ::testing::Values("xterm-256color", "tmux-256color", "screen"), term_name);

// The lcd picture needs 122 x 34: at 80 x 24 it asks for that size.
TEST(TerminalLcd, NeedsItsOwnSize) {
#if !MIBR_HAVE_TERMINAL
    GTEST_SKIP() << "built without the terminal front end";
#endif
    if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
    Machine m;
    Tmux t(text_pane(m, "xterm-256color", "MIBR_TERMINAL=lcd"), 80, 24);
    EXPECT_TRUE(eventually([&] { return has(t.capture(), "122 x 34") && has(t.capture(), "then press F3"); }))
        << t.capture();
}

TEST(TerminalPicture, AnUnknownMibrTerminalIsAUsageError) {
    Machine m;
    RunResult r = m.run({"DOC.TXT"}, "F3\n", {{"MIBR_TERMINAL", "pixels"}});
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_NE(r.err.find("MIBR_TERMINAL=pixels"), std::string::npos) << r.err;
    EXPECT_EQ(m.run({"DOC.TXT"}, "F3\n", {{"MIBR_TERMINAL", "lcd"}}).status, 0);
}

// ---- text from the system: what an input method commits, pastes, the host's line ----

// The document as saved, in UTF-8 by iconv (CP932 in).
std::string saved_as_utf8(const Machine& m) {
    return output_of("iconv -f CP932 -t UTF-8 " + shell_quoted(m.host("DOC.TXT")) + " 2>&1");
}

class TerminalSystemText : public TerminalText {
protected:
    void SetUp() override {
        TerminalText::SetUp();
        if (IsSkipped()) return;
        if (!on_path("iconv")) GTEST_SKIP() << "iconv is not installed";
    }
    // Sends keys and waits until the editor has read `more` more of them.
    void send_read(const Tmux& t, const std::vector<std::string>& keys, int more) {
        t.send(keys);
        read_ += more;
        ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= read_; })) << keys_read(trace()) << "\n"
                                                                            << t.capture();
    }
    // Pastes text as the terminal does when the program asked for bracketed
    // paste (tmux's -p), its line ends as they are (-r).
    void paste(const Tmux& t, const std::string& text) {
        const std::string file = m.host("paste.txt");
        std::ofstream(file, std::ios::binary) << text;
        t.run({"load-buffer", "-b", "p", file});
        t.run({"paste-buffer", "-p", "-r", "-b", "p", "-t", "t"});
    }
    void save(const Tmux& t) {
        send_read(t, {"F2"}, 1);
        t.send({"y"});
        ASSERT_TRUE(eventually([&] { return m.exists("DOC.TXT"); })) << t.capture();
        ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "saved "); })) << t.capture();
    }
    int read_ = 0;
};

// A pane whose new document is Shift-JIS with CR LF, where the saved bytes
// tell what was typed; the pane itself is UTF-8.
std::string shift_jis_pane(const Machine& m, const std::string& term) {
    return text_pane(m, term, "MIBR_ENCODING=shift-jis");
}

// An input method's committed text (UTF-8 keys) is that text in kana and in
// direct input: kana, kanji, full-width letters, NEC row 13; ASCII keys
// stay keys, so romaji still compose.
TEST_P(TerminalSystemText, CommittedTextIsTypedInEitherInputMode) {
    Tmux t(shift_jis_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    send_read(t, {"-l", "\u304B\u306A\u6F22\u5B57\uFF21\uFF22\u2460"}, 14);  // かな漢字ＡＢ①
    send_read(t, {"F10"}, 1);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "direct"); })) << t.capture();
    send_read(t, {"-l", "\u65E5\u672Cab"}, 6);  // 日本ab
    send_read(t, {"F10"}, 1);
    send_read(t, {"-l", "ka"}, 2);
    send_read(t, {"Enter"}, 1);
    // (The test font draws ① as 〓: the saved bytes tell.)
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 0), "日本ａｂか¶"); })) << t.capture();
    save(t);
    EXPECT_EQ(saved_as_utf8(m), "\u304B\u306A\u6F22\u5B57\uFF21\uFF22\u2460\u65E5\u672Cab\u304B");
    // A character without a Shift-JIS form: the rest is typed, and the
    // host's line names it.
    send_read(t, {"-l", "x\U0001F600y"}, 0);
    ASSERT_TRUE(eventually([&] {
        return host_row(t.capture()) == "DOC.TXT  Not typed: \U0001F600 (U+1F600) has no Shift-JIS form";
    })) << t.capture();
    EXPECT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 6), "ｘｙ"); })) << t.capture();
}

// A paste goes in literally with kana input on: an open composition first,
// then ASCII as ASCII, each line-break form as one, TAB as TAB; escape
// sequences and control characters are left out, an emoji is named; kana
// input is on again after it.
TEST_P(TerminalSystemText, APasteIsTypedLiterally) {
    Tmux t(shift_jis_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    send_read(t, {"-l", "ka"}, 2);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "か＿"; })) << t.capture();
    paste(t, "see https://example.com/\r\nmeeting\rat\n10:30\tend\x1b[31m red\x1b]0;title\x07\x01\U0001F600");
    ASSERT_TRUE(eventually([&] {
        return host_row(t.capture()) == "DOC.TXT  Not typed: \U0001F600 (U+1F600) has no Shift-JIS form";
    })) << t.capture();
    EXPECT_EQ(lcd_row(t.capture(), 0), "かｓｅｅ　ｈｔｔｐｓ：／／ｅｘａｍｐｌｅ．ｃｏｍ／¶") << t.capture();
    EXPECT_EQ(lcd_row(t.capture(), 6), "") << t.capture();
    // Romaji compose again afterwards.
    t.send({"-l", "ni"});
    t.send({"Enter"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 3), "ｅｎｄ　ｒｅｄに¶"); })) << t.capture();
    EXPECT_TRUE(eventually([&] { return has(host_row(t.capture()), "modified  kana"); })) << t.capture();
    save(t);
    EXPECT_EQ(saved_as_utf8(m), "\u304Bsee https://example.com/\r\nmeeting\r\nat\r\n10:30\tend red\u306B");
}

// A paste longer than the document can take stops at the limit message;
// the host's line counts what was left out; the document keeps the rest.
TEST_P(TerminalSystemText, APastePastTheLimitStopsThere) {
    Tmux t(shift_jis_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    std::string big;
    for (int i = 0; i < 9000; ++i) big += "\u3042";  // あ: two bytes each, 8000 fit
    paste(t, big);
    ASSERT_TRUE(eventually([&] { return host_row(t.capture()) == "DOC.TXT  Paste stopped: 1000 characters left out"; }))
        << t.capture();
    EXPECT_TRUE(has(lcd_row(t.capture(), 6), "Ｐｒｅｓｓ")) << t.capture();
    t.send({"Escape"});
    ASSERT_TRUE(eventually([&] { return !has(lcd_row(t.capture(), 6), "Ｐｒｅｓｓ"); })) << t.capture();
    send_read(t, {"F2"}, 0);
    t.send({"y"});
    ASSERT_TRUE(eventually([&] { return m.exists("DOC.TXT") && m.read("DOC.TXT").size() == 16000; })) << t.capture();
    EXPECT_EQ(saved_as_utf8(m), big.substr(0, 8000 * 3));
}

// A paste is drawn once, when the editor waits after it, not once a
// character: the terminal is sent one picture for all of it.
TEST_P(TerminalSystemText, APasteIsShownOnce) {
    Tmux t(text_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    auto shown = [&] {
        const std::vector<std::string> lines = lines_of(trace());
        return std::count(lines.begin(), lines.end(), std::string("shown"));
    };
    const long before = shown();
    std::string text;
    for (int line = 0; line < 60; ++line) text += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWX\n";
    paste(t, text);  // 3,000 characters
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "modified"); })) << t.capture();
    EXPECT_EQ(shown(), before + 1);
    // The window over the end: the last line's second display line.
    EXPECT_EQ(lcd_row(t.capture(), 0), "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸ¶") << t.capture();
}

// Bracketed paste is asked for while the editor shows its screen and given
// back with the screen, however the editor ends.
TEST_P(TerminalSystemText, BracketedPasteIsOffAgainAtTheEnd) {
    const std::string output = m.host("pane.out");
    Tmux t(text_pane(m, GetParam()), 80, 24);
    t.run({"pipe-pane", "-t", "t", "-O", "cat >> " + shell_quoted(output)});
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    t.run({"resize-window", "-t", "t", "-x", "81", "-y", "24"});  // repainted, caught by the pipe
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "finished"); })) << t.capture();
    const std::string out = read_whole_file(output);
    const size_t on = out.rfind("\x1b[?2004h"), off = out.rfind("\x1b[?2004l");
    ASSERT_NE(off, std::string::npos) << out.size();
    EXPECT_TRUE(on == std::string::npos || on < off);
}

// F1, F2 and F3 during a composition: the bell and the host's line say how
// to go on; the composition stays.
TEST_P(TerminalSystemText, SessionKeysDuringACompositionAreExplained) {
    const std::string output = m.host("pane.out");
    Tmux t(text_pane(m, GetParam()), 80, 24);
    ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    t.run({"pipe-pane", "-t", "t", "-O", "cat >> " + shell_quoted(output)});
    send_read(t, {"-l", "ka"}, 2);
    send_read(t, {"F1"}, 1);
    ASSERT_TRUE(eventually([&] {
        return host_row(t.capture()) == "DOC.TXT  Enter or Esc ends the composition first";
    })) << t.capture();
    EXPECT_TRUE(eventually([&] { return has(read_whole_file(output), "\a"); }));
    EXPECT_EQ(lcd_row(t.capture(), 6), "か＿") << t.capture();
}

INSTANTIATE_TEST_SUITE_P(Terms, TerminalSystemText, ::testing::Values("xterm-256color", "tmux-256color", "screen"),
                         term_name);

// The host's line takes the row under the frame only where there is one:
// at 54 x 9 the editor works without it.
TEST(TerminalHostLine, OnlyWhereTheTerminalHasATenthRow) {
#if !MIBR_HAVE_TERMINAL
    GTEST_SKIP() << "built without the terminal front end";
#endif
    if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
    for (int rows : {9, 10}) {
        Machine m;
        Tmux t(text_pane(m, "xterm-256color"), 54, rows);
        ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6).find("【ＤＯＣ．ＴＸＴ】") == 0; })) << t.capture();
        t.send({"-l", "\u6771\u4EAC"});
        ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "東京¶"; })) << t.capture();
        // The pane is UTF-8: so is the new document, with LF.
        if (rows == 10)
            EXPECT_TRUE(eventually([&] { return host_row(t.capture()) == "DOC.TXT  UTF-8 LF  modified  kana  learning off"; }))
                << t.capture();
        else
            EXPECT_EQ(host_row(t.capture()), "(no row)") << t.capture();
    }
}

}  // namespace
