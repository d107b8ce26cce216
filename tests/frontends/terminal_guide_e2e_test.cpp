// What the terminal tells a newcomer, in a real terminal (tmux): the keys
// under the picture at the terminal's whole width, drawn again after a
// resize with no key typed, a message whole, the help in English beside
// F1's screen, Alt+digits for the F-keys a desktop terminal takes, the hint
// for other editors' save and quit keys (which change nothing), and the
// terminal's character set under an EUC-JP or Shift-JIS locale.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "frontends/terminal_pane.h"

namespace {

using namespace e2e;

const std::string key_names = "F1/Alt+1 help  F2/Alt+2 save  F3/Alt+3 quit  F10/Alt+0 \u304B\u306A/direct";

class TerminalGuide : public ::testing::Test {
protected:
    void SetUp() override {
#if !MIBR_HAVE_TERMINAL
        GTEST_SKIP() << "built without the terminal front end";
#endif
        if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
        m.write("DOC.TXT", "abc\r\n");
    }
    std::string trace() const { return m.host("terminal.trace"); }
    // Waits for the picture and the host's line of a pane just started.
    void started(const Tmux& t) {
        ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
        ASSERT_TRUE(eventually([&] { return has(host_row(t.capture()), "kana"); })) << t.capture();
    }
    Machine m;
};
// The panes are UTF-8 (LC_ALL=C.UTF-8) but where a test says otherwise:
// DOC.TXT, all ASCII, is taken as UTF-8 and keeps its CR LF.

// The key names at each size: on a row of their own where the terminal has
// one, else after the host's line while there is room, else not at all.
TEST_F(TerminalGuide, TheKeysAreNamedWhereThereIsRoom) {
    struct Case {
        int cols, rows;
        std::string host_line, next_row;
    };
    const Case cases[] = {
        {80, 24, "DOC.TXT  UTF-8 CR LF  kana  learning off", key_names},
        {54, 12, "DOC.TXT  UTF-8 CR LF  kana  learning off", "F1 help F2 save F3 quit F10 \u304B\u306A/direct (or Alt+digit)"},
        {130, 10, "DOC.TXT  UTF-8 CR LF  kana  learning off  " + key_names, "(no row)"},
        {54, 10, "DOC.TXT  UTF-8 CRLF kana learn off  F1/Alt+1 help", "(no row)"},
        {54, 9, "(no row)", "(no row)"},
    };
    for (const Case& c : cases) {
        Machine fresh;
        fresh.write("DOC.TXT", "abc\r\n");
        Tmux t(text_pane(fresh, "xterm-256color"), c.cols, c.rows);
        ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
        EXPECT_TRUE(eventually([&] { return host_row(t.capture()) == c.host_line && host_row(t.capture(), 1) == c.next_row; }))
            << c.cols << "x" << c.rows << "\n" << t.capture();
    }
}

// Alt+0 does what F10 does, Alt+4 what F4 does; Alt+1 opens the help,
// whose rows the terminal gives in English under the picture, Alt+3 quits.
TEST_F(TerminalGuide, AltDigitsAreTheFunctionKeys) {
    Tmux t(text_pane(m, "xterm-256color"), 80, 24);
    started(t);
    t.send({"M-0"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "【直接】"; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return has(host_row(t.capture()), "direct"); })) << t.capture();
    t.send({"-l", "x"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ｘａｂｃ¶"; })) << t.capture();
    t.send({"M-0"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "【かな】"; })) << t.capture();
    t.send({"M-4"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "【辞書学習ＯＮ】"; })) << t.capture();

    t.send({"M-1"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 0), "Ｍｉｂ"); })) << t.capture();
    EXPECT_TRUE(eventually([&] { return host_row(t.capture()) == "DOC.TXT  Help (any key goes back)"; })) << t.capture();
    EXPECT_EQ(host_row(t.capture(), 1), "F2/Alt+2  save                        Ctrl+C    copy the line") << t.capture();
    EXPECT_EQ(host_row(t.capture(), 4), "F10/Alt+0 kana / direct input         Ctrl+I    document size") << t.capture();
    EXPECT_EQ(host_row(t.capture(), 6),
              "Ctrl+E    end of the text             Shift+Tab full-width letters (composing)") << t.capture();
    // The LCD keeps the palmtop's own help.
    EXPECT_EQ(lcd_row(t.capture(), 1), "Ｆ２　　　　：保存　　　　Ｃｔｒｌ＋Ｃ　：行コピー") << t.capture();
    t.send({"Escape"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ｘａｂｃ¶"; })) << t.capture();
    EXPECT_TRUE(eventually([&] { return host_row(t.capture(), 1) == key_names && host_row(t.capture(), 2).empty(); }))
        << t.capture();

    t.send({"M-3"});
    ASSERT_TRUE(eventually([&] { return has(lcd_row(t.capture(), 6), "（ｙ／ｎ／Ｅｓｃ）"); })) << t.capture();
    t.send({"n"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "finished"); })) << t.capture();
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
    EXPECT_EQ(m.read("DOC.TXT"), "abc\r\n");
}

// At the smallest size, with no row for the host's line, Alt+0 is F10 all
// the same.
TEST_F(TerminalGuide, AltZeroSwitchesKanaAtTheSmallestSize) {
    Tmux t(text_pane(m, "xterm-256color"), 54, 9);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    t.send({"M-0"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 6) == "【直接】"; })) << t.capture();
    t.send({"-l", "ka"});
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ｋａａｂｃ¶"; })) << t.capture();
}

// A message longer than the frame is shown whole where the terminal is
// wide enough, and cut with … where it is not.
TEST_F(TerminalGuide, AMessageIsShownWholeWhenTheWidthAllows) {
    m.write("MEMO.TXT", "abc\r\n");
    const std::string message = "MEMO.TXT  Not typed: \U0001F600 (U+1F600) has no Shift-JIS form";
    for (int cols : {80, 54}) {
        Tmux t(text_pane(m, "xterm-256color", "", "LC_ALL=C.UTF-8", "MEMO.TXT"), cols, 24);
        started(t);
        t.send({"-l", "\U0001F600"});
        if (cols == 80)
            EXPECT_TRUE(eventually([&] { return host_row(t.capture()) == message; })) << t.capture();
        else
            EXPECT_TRUE(eventually([&] {
                return host_row(t.capture()) == "MEMO.TXT  Not typed: \U0001F600 (U+1F600) has no Shift-JIS f\u2026";
            })) << t.capture();
    }
}

// After a resize the rows under the picture are back at once, in the
// text and in the quadrant picture, the help's too, with no key typed.
TEST_F(TerminalGuide, TheRowsAreDrawnAgainAfterAResize) {
    for (const std::string picture : {"text", "lcd"}) {
        Machine fresh;
        fresh.write("DOC.TXT", "abc\r\n");
        const bool text = picture == "text";
        Tmux t(text_pane(fresh, "xterm-256color", "MIBR_TERMINAL=" + picture), text ? 80 : 130, text ? 24 : 40);
        // The rows under the frame, whichever frame it is.
        auto rows_under = [&](int n) {
            const std::vector<std::string> lines = pane_lines(t.capture());
            for (size_t r = lines.size(); r-- > 0;) {
                if (!has(lines[r], text ? "+----" : "\u2514\u2500")) continue;
                if (r + 1 + static_cast<size_t>(n) >= lines.size()) return std::string("(no row)");
                std::string line = lines[r + 1 + static_cast<size_t>(n)];
                while (!line.empty() && line.back() == ' ') line.pop_back();
                return line;
            }
            return std::string("(no frame)");
        };
        ASSERT_TRUE(eventually([&] { return rows_under(1) == key_names; })) << picture << "\n" << t.capture();
        const std::string trace = fresh.host("terminal.trace");
        const int read = keys_read(trace);
        t.run({"resize-window", "-t", "t", "-x", text ? "100" : "140", "-y", text ? "20" : "38"});
        EXPECT_TRUE(eventually([&] {
            return rows_under(0) == "DOC.TXT  UTF-8 CR LF  kana  learning off" && rows_under(1) == key_names;
        })) << picture << "\n" << t.capture();
        t.send({"F1"});
        ASSERT_TRUE(eventually([&] { return has(rows_under(0), "Help"); })) << picture << "\n" << t.capture();
        t.run({"resize-window", "-t", "t", "-x", text ? "90" : "135", "-y", text ? "22" : "42"});
        EXPECT_TRUE(eventually([&] { return has(rows_under(0), "Help") && has(rows_under(1), "Ctrl+C"); }))
            << picture << "\n" << t.capture();
        EXPECT_EQ(keys_read(trace), read + 1);
    }
}

// Ctrl+S, Ctrl+X, Ctrl+Q, Ctrl+O and Ctrl+W, which other editors save or
// quit with: the host's line names mibr's keys; nothing else happens.
TEST_F(TerminalGuide, OtherEditorsSaveAndQuitKeysAreAnsweredWithTheHint) {
    Tmux t(text_pane(m, "xterm-256color"), 80, 24);
    started(t);
    const std::string before = t.capture();
    for (const char* key : {"C-s", "C-x", "C-q", "C-o", "C-w"}) {
        t.send({"Home"});
        ASSERT_TRUE(eventually([&] { return host_row(t.capture()) == "DOC.TXT  UTF-8 CR LF  kana  learning off"; }))
            << key << "\n" << t.capture();
        t.send({key});
        EXPECT_TRUE(eventually([&] { return host_row(t.capture()) == "DOC.TXT  F2 saves, F3 quits, F1 shows the keys"; }))
            << key << "\n" << t.capture();
    }
    for (int r = 0; r < 7; ++r) EXPECT_EQ(lcd_row(t.capture(), r), lcd_row(before, r)) << t.capture();
    // Unmodified: F3 quits at once, the file as it was.
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "finished"); })) << t.capture();
    EXPECT_EQ(m.read("DOC.TXT"), "abc\r\n");
}

// The same keys through the key script: the LCD and the saved file are
// those of a run without them, in the editing loop and in a composition.
TEST(OtherEditorsKeys, ChangeNothing) {
    Machine m;
    m.write("DOC.TXT", "abc\r\n");
    const std::string keys = "Ctrl+S\nCtrl+X\nCtrl+Q\nCtrl+O\nCtrl+W\n";
    const std::string around[] = {"\"ka\"\n", "Enter\nF2\n\"y\"\nsnap:after.pbm\nF3\n"};
    RunResult with = m.run({"DOC.TXT"}, keys + around[0] + keys + around[1]);
    ASSERT_EQ(with.status, 0) << with.describe();
    const std::string saved = m.read("DOC.TXT");
    const Screen shown = Screen::load(m.host("after.pbm"));
    m.write("DOC.TXT", "abc\r\n");
    RunResult without = m.run({"DOC.TXT"}, around[0] + around[1]);
    ASSERT_EQ(without.status, 0) << without.describe();
    EXPECT_EQ(saved, m.read("DOC.TXT"));
    EXPECT_EQ(saved, "\x82\xa9" "abc\r\n");  // か
    EXPECT_TRUE(same_image(shown, Screen::load(m.host("after.pbm")))) << shown.text();
}

// ---- the terminal's character set -------------------------------------

// A locale of the test's own (LOCPATH), made with localedef; empty when
// the system cannot make it.
std::string make_locale(const Machine& m, const std::string& charmap, const std::string& name) {
    if (!on_path("localedef") || access("/usr/share/i18n/locales/ja_JP", R_OK) != 0) return "";
    const std::string dir = m.host("locales");
    mkdir(dir.c_str(), 0755);
    output_of("localedef -f " + charmap + " -i ja_JP " + shell_quoted(dir + "/" + name) + " >/dev/null 2>&1");
    return access((dir + "/" + name).c_str(), F_OK) == 0 ? dir : "";
}

// What the editor wrote to the pane, caught from its output.
class TerminalCharacters : public TerminalGuide {
protected:
    void catch_output(const Tmux& t) {
        t.run({"pipe-pane", "-t", "t", "-O", "cat >> " + shell_quoted(m.host("pane.out"))});
    }
    std::string output() const { return read_whole_file(m.host("pane.out")); }
    // Types the bytes given in hex, as a terminal of that set sends them.
    void type_bytes(const Tmux& t, const std::vector<std::string>& hex) {
        std::vector<std::string> keys = {"-H"};
        keys.insert(keys.end(), hex.begin(), hex.end());
        t.send(keys);
    }
    // Saves and waits for the saved bytes.
    void save(const Tmux& t, const std::string& bytes) {
        t.send({"F2"});
        ASSERT_TRUE(eventually([&] { return has(output(), sets_ == "EUC" ? "\xA1\xCA\xA3\xF9" : "\x81\x69\x82\x99"); }))
            << "no prompt";  // （ｙ
        t.send({"y"});
        ASSERT_TRUE(eventually([&] { return m.read("DOC.TXT") == bytes; })) << m.read("DOC.TXT");
    }
    std::string sets_;
};

// Under an EUC-JP locale the picture and the host's rows go out in EUC-JP
// and typed EUC-JP comes in as its Shift-JIS characters.
TEST_F(TerminalCharacters, AnEucJpLocaleIsConverted) {
    const std::string dir = make_locale(m, "EUC-JP", "ja_JP.eucJP");
    if (dir.empty()) GTEST_SKIP() << "no localedef or ja_JP locale source (locales)";
    sets_ = "EUC";
    m.write("DOC.TXT", "\x93\xfa\x96\x7b\r\n");  // 日本
    Tmux t(text_pane(m, "xterm-256color", "LOCPATH=" + shell_quoted(dir), "LC_ALL= LC_CTYPE= LANG=ja_JP.eucJP"), 80, 24);
    ASSERT_TRUE(eventually([&] { return traced(trace(), "terminal characters EUC-JP"); })) << t.capture();
    catch_output(t);
    t.send({"F10"});  // direct input: what is typed goes in as it is
    // 日本 and the key names' かな, in EUC-JP; no UTF-8 of them.
    ASSERT_TRUE(eventually([&] { return has(output(), "\xC4\xBE\xC0\xDC"); })) << output().size();  // 直接
    t.run({"resize-window", "-t", "t", "-x", "81", "-y", "24"});
    ASSERT_TRUE(eventually([&] { return has(output(), "\xC6\xFC\xCB\xDC") && has(output(), "\xA4\xAB\xA4\xCA/direct"); }))
        << output().size();
    EXPECT_FALSE(has(output(), "\xE6\x97\xA5")) << "UTF-8 日";
    EXPECT_FALSE(has(output(), "\xE3\x81\x8B")) << "UTF-8 か";
    // か〜ｱ髙 typed in EUC-JP (髙 from JIS X 0212's rows, as the
    // Microsoft form writes the IBM extensions), characters cut between
    // two reads.
    type_bytes(t, {"a4", "ab", "a1", "c1", "8e"});
    type_bytes(t, {"b1", "8f", "f4"});
    type_bytes(t, {"fb"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= 8; })) << keys_read(trace());
    save(t, "\x82\xa9\x81\x60\xb1\xfb\xfc\x93\xfa\x96\x7b\r\n");
}

// Under a Shift-JIS locale the same in Shift-JIS; the system need not
// have the locale: its name says the set.  The picture of blocks, which
// the set lacks, gives way to the text picture.
TEST_F(TerminalCharacters, AShiftJisLocaleIsConverted) {
    sets_ = "SJIS";
    m.write("DOC.TXT", "\x93\xfa\x96\x7b\r\n");  // 日本
    Tmux t(text_pane(m, "xterm-256color", "MIBR_TERMINAL=lcd LOCPATH=" + shell_quoted(m.host("no-locales")),
                     "LC_ALL= LC_CTYPE=ja_JP.SJIS LANG=ja_JP.UTF-8"),
           80, 24);
    ASSERT_TRUE(eventually([&] { return traced(trace(), "terminal characters SJIS"); })) << t.capture();
    catch_output(t);
    t.send({"F10"});
    t.run({"resize-window", "-t", "t", "-x", "81", "-y", "24"});
    ASSERT_TRUE(eventually([&] { return has(output(), "\x93\xfa\x96\x7b") && has(output(), "\x82\xa9\x82\xc8/direct"); }))
        << output().size();
    EXPECT_FALSE(has(output(), "\xE6\x97\xA5")) << "UTF-8 日";
    EXPECT_TRUE(has(output(), "+" + std::string(52, '-') + "+")) << "the text picture's frame";
    type_bytes(t, {"82", "a9", "81"});
    type_bytes(t, {"60", "b1"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= 6; })) << keys_read(trace());
    save(t, "\x82\xa9\x81\x60\xb1\x93\xfa\x96\x7b\r\n");
}

// Any other set that is not UTF-8 (LANG=C over ssh to a UTF-8 terminal):
// UTF-8 is kept, and the host's line says it is assumed.
TEST_F(TerminalGuide, AnotherCharacterSetKeepsUtf8AndSaysSo) {
    Tmux t(text_pane(m, "xterm-256color", "", "LC_ALL= LC_CTYPE= LANG=C"), 80, 24);
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "ａｂｃ¶"; })) << t.capture();
    EXPECT_TRUE(eventually([&] {
        return host_row(t.capture()) == "DOC.TXT  UTF-8 assumed (the locale's set is ANSI_X3.4-1968)";
    })) << t.capture();
    t.send({"-l", "\u65E5"});  // typed UTF-8 is still UTF-8
    ASSERT_TRUE(eventually([&] { return lcd_row(t.capture(), 0) == "日ａｂｃ¶"; })) << t.capture();
    EXPECT_EQ(host_row(t.capture()), "DOC.TXT  Shift-JIS CR LF  modified  kana  learning off") << t.capture();
}

}  // namespace
