// The window front end through a real X display (Xvfb): keys typed with
// xdotool, the window read back with xwd, compared with what the key
// script's run of the same keys showed.
#include <gtest/gtest.h>

#include <poll.h>

#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "frontends/e2e_support.h"
#include "frontends/window_support.h"

namespace {

using namespace e2e;

bool has_substring(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The title as desktops read it: EWMH's UTF-8 name, and the older WM_NAME
// beside it.
std::string titles(const std::string& display, const std::string& window) {
    return output_of("DISPLAY=" + display + " LC_ALL=C.UTF-8 xprop -id " + window + " -notype _NET_WM_NAME WM_NAME 2>&1");
}

std::vector<Step> keys_with_alt_entry(std::vector<Step> keys) {
    keys.push_back({"key:00:B1", {}, {}, 1});
    return keys;
}

}  // namespace

TEST(WindowEndToEnd, TypedKeysShowTheSameLcdAsTheScript) {
#if !MIBR_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    Machine m;
    std::vector<Step> keys = steps();
    Screen expected = expected_screen(m, "DOC.TXT", keys);
    ASSERT_TRUE(expected.valid);

    Xvfb x(m.host("xvfb.log"));
    ASSERT_FALSE(x.display().empty()) << read_whole_file(m.host("xvfb.log"));
    std::string trace = m.host("window.trace");
    Child editor({MIBR_BINARY, "DOC.TXT"},
                 {{"DISPLAY", x.display()}, {"MIBR_FRONTEND", "window"}, {"MIBR_ROOT", m.root()},
                  {"MIBR_TRACE", trace}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                 m.cwd(), m.host("window.out"));

    ASSERT_TRUE(eventually([&] { return traced(trace, "mode 5"); })) << read_whole_file(m.host("window.out"));
    // SDL may make its window again when it first paints it: the window to
    // type into is the one that shows the LCD, its cursor bar at the start.
    std::string window, why;
    std::string shot = m.host("window.xwd");
    ASSERT_TRUE(eventually([&] {
        window = mibr_window(x.display());
        if (window.empty()) return false;
        std::filesystem::remove(shot);
        output_of("DISPLAY=" + x.display() + " xwd -silent -id " + window + " -out " + shell_quoted(shot) +
                  " 2>/dev/null");
        Screen first = lcd_in(load_xwd(shot), why);
        return first.valid && first.cursor_at(0, 0);
    })) << why << "\n" << read_whole_file(m.host("window.out"));
    // The title names the document first; the host's line follows it.
    EXPECT_EQ(xdotool(x.display(), {"getwindowname", window}).rfind("DOC.TXT \u2014 mibr", 0), 0u);
    xdotool(x.display(), {"windowfocus", "--sync", window});

    int typed = 0;
    for (const Step& s : keys) {
        xdotool(x.display(), s.xdotool);
        typed += s.keys;
        ASSERT_TRUE(eventually([&] { return keys_read(trace) >= typed || editor.ended(); }))
            << "after " << s.script;
        ASSERT_FALSE(editor.ended()) << read_whole_file(m.host("window.out"));
    }
    ASSERT_EQ(keys_read(trace), typed);

    // The window shows the LCD once it has been painted.
    Screen shown;
    bool same = eventually([&] {
        output_of("DISPLAY=" + x.display() + " xwd -silent -id " + window + " -out " + shell_quoted(shot));
        shown = lcd_in(load_xwd(shot), why);
        return same_image(shown, expected);
    });
    EXPECT_TRUE(same) << why << "\nexpected:\n" << expected.text() << "shown:\n" << shown.text();

    // Alt held with 1 7 7 on the keypad types the byte B1h, a half-width
    // katakana, as the key script's key:00:B1 does.
    Machine m2;
    Screen expected_alt = expected_screen(m2, "DOC.TXT", keys_with_alt_entry(keys));
    ASSERT_FALSE(same_image(expected_alt, expected)) << expected_alt.text();
    xdotool(x.display(), {"keydown", "Alt_L"});
    xdotool(x.display(), {"key", "KP_1", "KP_7", "KP_7"});
    xdotool(x.display(), {"keyup", "Alt_L"});
    ++typed;
    ASSERT_TRUE(eventually([&] { return keys_read(trace) >= typed; }));
    same = eventually([&] {
        output_of("DISPLAY=" + x.display() + " xwd -silent -id " + window + " -out " + shell_quoted(shot));
        shown = lcd_in(load_xwd(shot), why);
        return same_image(shown, expected_alt);
    });
    EXPECT_TRUE(same) << why << "\nexpected:\n" << expected_alt.text() << "shown:\n" << shown.text();
    EXPECT_EQ(keys_read(trace), typed);

    // F3 asks about the changes; n quits without saving.
    xdotool(x.display(), {"key", "F3"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace) > typed; }));
    xdotool(x.display(), {"key", "n"});
    ASSERT_TRUE(eventually([&] { return editor.ended(); }));
    EXPECT_EQ(editor.status(), 0) << read_whole_file(m.host("window.out"));
    EXPECT_FALSE(m.exists("DOC.TXT"));
}

// Asked for by name where no display answers, the window does not open
// invisibly: mibr says why and ends with status 1, before anything else.
TEST(WindowEndToEnd, AnUnreachableDisplayEndsTheRunWithAMessage) {
    Machine m;
    const std::string display = unused_display();
    RunResult r = m.run({"DOC.TXT"}, "F3\n", {{"MIBR_FRONTEND", "window"}, {"DISPLAY", display}});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("mibr: the window front end cannot start: "), std::string::npos) << r.err;
#if MIBR_HAVE_SDL2
    EXPECT_NE(r.err.find("DISPLAY=" + display), std::string::npos) << r.err;
#endif
    EXPECT_TRUE(r.trace.empty()) << r.describe();
    EXPECT_FALSE(m.exists("DOC.TXT"));
}

// The title names the document, by the name the editor shows it under: a
// Linux path and a DOS path both give their last part.
TEST(WindowEndToEnd, TheTitleNamesTheDocument) {
#if !MIBR_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "xprop"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    Machine m;
    std::filesystem::create_directories(m.host("notes"));
    Xvfb x(m.host("xvfb.log"));
    ASSERT_FALSE(x.display().empty()) << read_whole_file(m.host("xvfb.log"));
    const struct {
        const char* document;
        const char* title;
    } cases[] = {
        {"notes/MEMO.TXT", "MEMO.TXT \u2014 mibr"},
        {"c:\\docs\\memo.txt", "memo.txt \u2014 mibr"},
    };
    for (const auto& c : cases) {
        std::string out = m.host("title.out");
        Child editor({MIBR_BINARY, c.document},
                     {{"DISPLAY", x.display()}, {"MIBR_FRONTEND", "window"}, {"MIBR_ROOT", m.root()},
                      {"ASAN_OPTIONS", "detect_leaks=0"}},
                     m.cwd(), out);
        // SDL may make the window again as it starts: ask for it until the
        // one found answers.
        // The host's line follows the names, once the editor waits for keys.
        const std::string title = std::string(c.title) +
                                  " \u2014 Shift-JIS CR LF  kana  learning off  F1 help  F2 save  F3 quit  F10 "
                                  "\u304B\u306A/direct";
        const std::string expected = "_NET_WM_NAME = \"" + title + "\"\nWM_NAME = \"" + title + "\"\n";
        std::string window, shown;
        eventually([&] {
            window = mibr_window(x.display());
            shown = window.empty() ? "" : titles(x.display(), window);
            return shown == expected || editor.ended();
        });
        ASSERT_FALSE(window.empty()) << c.document << "\n" << read_whole_file(out);
        EXPECT_EQ(shown, expected) << c.document;
        // F1's help in English, and the hint for Ctrl+S, in the title.
        xdotool(x.display(), {"windowfocus", "--sync", window});
        xdotool(x.display(), {"key", "F1"});
        EXPECT_TRUE(eventually([&] {
            return titles(x.display(), window).find(" \u2014 Help (any key goes back): F2 save, F3 quit, F4 learning, ") !=
                   std::string::npos;
        })) << titles(x.display(), window);
        xdotool(x.display(), {"key", "Escape"});
        xdotool(x.display(), {"key", "ctrl+s"});
        EXPECT_TRUE(eventually([&] {
            return titles(x.display(), window).find(" \u2014 F2 saves, F3 quits, F1 shows the keys\"") != std::string::npos;
        })) << titles(x.display(), window);
        // F3 quits at once, the document unchanged; it is typed again should
        // it reach the window before the editor reads keys.
        ASSERT_TRUE(eventually([&] {
            xdotool(x.display(), {"windowfocus", "--sync", window});
            xdotool(x.display(), {"key", "F3"});
            return eventually([&] { return editor.ended(); }, 2);
        })) << c.document;
        EXPECT_EQ(editor.status(), 0) << read_whole_file(out);
    }
}

// Text from the system: what an input method commits (xdotool types か東京
// as text, the way one does), the clipboard pasted with Ctrl+Shift+V and
// the primary selection with the middle button, both literally with kana
// input on; Ctrl+Shift+C puts the whole document on the clipboard as UTF-8
// with LF.  The save is read back with iconv.
TEST(WindowEndToEnd, TextFromTheSystemAndTheClipboard) {
#if !MIBR_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool", "xclip", "iconv"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    Machine m;
    Xvfb x(m.host("xvfb.log"));
    ASSERT_FALSE(x.display().empty()) << read_whole_file(m.host("xvfb.log"));
    const std::string trace = m.host("window.trace");
    Child editor({MIBR_BINARY, "DOC.TXT"},
                 {{"DISPLAY", x.display()}, {"MIBR_FRONTEND", "window"}, {"MIBR_ROOT", m.root()},
                  {"MIBR_TRACE", trace}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                 m.cwd(), m.host("window.out"));
    ASSERT_TRUE(eventually([&] { return traced(trace, "mode 5"); })) << read_whole_file(m.host("window.out"));
    std::string window;
    ASSERT_TRUE(eventually([&] {
        window = mibr_window(x.display());
        return !window.empty() && has_substring(xdotool(x.display(), {"getwindowname", window}), "kana");
    })) << read_whole_file(m.host("window.out"));
    xdotool(x.display(), {"windowfocus", "--sync", window});
    // xclip -i stays to serve the selection: its output goes elsewhere,
    // so that it does not hold the pipe read here.
    auto xclip = [&](const std::string& args) {
        return output_of("DISPLAY=" + x.display() + " LC_ALL=C.UTF-8 xclip " + args + " 2>/dev/null");
    };
    auto offer = [&](const std::string& selection, const std::string& file) {
        output_of("DISPLAY=" + x.display() + " xclip -selection " + selection + " -i " + shell_quoted(file) +
                  " >/dev/null 2>&1");
    };

    // xdotool types a character no key carries by giving a spare key its
    // keysym first; under Xvfb the press right after that change may go
    // before the server's keymap has it, and nothing arrives.  Each
    // character is typed until its two bytes are read.
    int typed = 0;
    for (const char* c : {"\u304B", "\u6771", "\u4EAC"}) {  // か東京
        bool read = false;
        for (int attempt = 0; attempt < 10 && !read; ++attempt) {
            xdotool(x.display(), {"type", c});
            read = eventually([&] { return keys_read(trace) >= typed + 2; }, 2);
        }
        ASSERT_TRUE(read) << c;
        typed += 2;
        ASSERT_EQ(keys_read(trace), typed);
    }

    // The clipboard: ASCII stays ASCII with kana input on, the line break
    // is one, the emoji is left out and named in the title.
    const std::string clip = m.host("clip.txt");
    {
        std::ofstream(clip, std::ios::binary) << "see you\r\nat 10:30\xF0\x9F\x98\x80";
    }
    offer("clipboard", clip);
    xdotool(x.display(), {"key", "ctrl+shift+v"});
    typed += 15;
    ASSERT_TRUE(eventually([&] { return keys_read(trace) >= typed; })) << keys_read(trace);
    EXPECT_TRUE(eventually([&] {
        return has_substring(xdotool(x.display(), {"getwindowname", window}), "Not typed: \U0001F600 (U+1F600)");
    })) << xdotool(x.display(), {"getwindowname", window});

    // The primary selection, by the middle button over the LCD.
    const std::string primary = m.host("primary.txt");
    {
        std::ofstream(primary, std::ios::binary) << "\t!";
    }
    offer("primary", primary);
    xdotool(x.display(), {"mousemove", "--window", window, "40", "20", "click", "2"});
    typed += 2;
    ASSERT_TRUE(eventually([&] { return keys_read(trace) >= typed; })) << keys_read(trace);

    // The whole document onto the clipboard.
    xdotool(x.display(), {"key", "ctrl+shift+c"});
    const std::string expected_utf8 = "\u304B\u6771\u4EAC" "see you\nat 10:30\t!";
    EXPECT_TRUE(eventually([&] { return xclip("-selection clipboard -o") == expected_utf8; }))
        << xclip("-selection clipboard -o");

    xdotool(x.display(), {"key", "F2"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace) > typed; }));
    xdotool(x.display(), {"key", "y"});
    ASSERT_TRUE(eventually([&] { return m.exists("DOC.TXT") && m.read("DOC.TXT").size() > 20; }));
    EXPECT_EQ(output_of("iconv -f CP932 -t UTF-8 " + shell_quoted(m.host("DOC.TXT"))),
              "\u304B\u6771\u4EAC" "see you\r\nat 10:30\t!");
    xdotool(x.display(), {"key", "F3"});
    ASSERT_TRUE(eventually([&] { return editor.ended(); }));
    EXPECT_EQ(editor.status(), 0) << read_whole_file(m.host("window.out"));
}

// The X server dies under the window: with text typed (here kana still on
// the composition line) the run keeps it as a hang-up does, and with
// nothing typed it keeps nothing; either way it ends at once, calling
// nothing more of the lost connection, with the status that says so.
TEST(WindowEndToEnd, TheRunOutlivesItsDisplay) {
#if !MIBR_HAVE_SDL2
    GTEST_SKIP() << "built without SDL2";
#endif
    for (const char* tool : {"Xvfb", "xdotool"})
        if (!on_path(tool)) GTEST_SKIP() << tool << " is not installed";
    struct Case {
        const char* what;
        std::string typed;   // for xdotool type
        std::string kept;    // "" for no kept file
    };
    const std::vector<Case> cases = {{"nothing typed", "", ""},
                                     {"a composition typed", "kanji", sjis("かんじ日本\r\n")}};
    const int rounds = audit_size(1, 10);
    int tries = 0, failures = 0;
    for (int round = 0; round < rounds; ++round)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            Machine m;
            m.write("DOC.TXT", sjis("日本\r\n"));
            Xvfb x(m.host("xvfb.log"));
            ASSERT_FALSE(x.display().empty()) << read_whole_file(m.host("xvfb.log"));
            const std::string trace = m.host("window.trace");
            Child editor({MIBR_BINARY, "DOC.TXT"},
                         {{"DISPLAY", x.display()}, {"MIBR_FRONTEND", "window"}, {"MIBR_ROOT", m.root()},
                          {"MIBR_TRACE", trace}, {"ASAN_OPTIONS", "detect_leaks=0"}},
                         m.cwd(), m.host("window.out"));
            ASSERT_TRUE(eventually([&] { return traced(trace, "mode 5"); })) << read_whole_file(m.host("window.out"));
            const std::string window = mibr_window(x.display());
            ASSERT_FALSE(window.empty()) << read_whole_file(m.host("window.out"));
            if (!c.typed.empty()) {
                xdotool(x.display(), {"windowfocus", "--sync", window});
                xdotool(x.display(), {"type", c.typed});
                ASSERT_TRUE(eventually([&] { return keys_read(trace) >= static_cast<int>(c.typed.size()); }))
                    << keys_read(trace);
            }
            x.kill_server();
            const auto killed = std::chrono::steady_clock::now();
            const bool gone = eventually([&] { return editor.ended(); }, 10);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - killed).count();
            const std::string out = read_whole_file(m.host("window.out"));
            EXPECT_TRUE(gone) << "still running 10 s after its display ended\n" << out;
            EXPECT_LT(seconds, 10.0);
            EXPECT_EQ(editor.status(), 129) << out;
            EXPECT_NE(out.find("mibr: the connection to the display is lost"), std::string::npos) << out;
            EXPECT_EQ(m.read("DOC.TXT"), sjis("日本\r\n"));
            bool ok = gone && editor.status() == 129 && m.read("DOC.TXT") == sjis("日本\r\n");
            if (c.kept.empty()) {
                EXPECT_FALSE(m.exists("DOC.TXT.mibr-save")) << out;
                ok = ok && !m.exists("DOC.TXT.mibr-save");
            } else {
                EXPECT_EQ(utf8(m.read("DOC.TXT.mibr-save")), utf8(c.kept)) << out;
                EXPECT_NE(out.find("mibr: the unsaved text is kept in DOC.TXT.mibr-save"), std::string::npos) << out;
                ok = ok && m.read("DOC.TXT.mibr-save") == c.kept;
            }
            ++tries;
            failures += ok ? 0 : 1;
        }
    audit_count("the window's display killed (Xvfb), with typed text and with none", tries, failures);
}
