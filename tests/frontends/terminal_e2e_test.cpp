// The terminal front end in a real terminal (tmux): keys sent with
// send-keys, the pane captured and its quadrant blocks read back into
// pixels, compared with what the key script's run of the same keys showed.
// The terminal must be left as it was, however the editor ends.
#include <gtest/gtest.h>

#include <csignal>

#include "frontends/e2e_support.h"
#include "frontends/quadrant_text.h"

namespace {

using namespace e2e;


bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether a line of text is line, trailing blanks aside.  (A pane that
// shows the typed command holds its words too.)
bool has_line(const std::string& text, const std::string& line) {
    for (size_t at = 0; at <= text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(at, end - at);
        l.erase(l.find_last_not_of(' ') + 1);
        if (l == line) return true;
        at = end + 1;
    }
    return false;
}

// The shell command of the pane: it keeps the terminal's modes before and
// after the editor, the editor's exit status and its process number, and
// says "finished" when the editor has ended.  env is put before the
// editor's own variables (MIBR_FRONTEND=terminal unless env says
// otherwise).  These tests read the quadrant picture (MIBR_TERMINAL=lcd).
std::string pane_command(const Machine& m, const std::string& args,
                         const std::string& env = "MIBR_FRONTEND=terminal") {
    std::string vars = env + " MIBR_ROOT=" + shell_quoted(m.root()) + " MIBR_TRACE=" +
                       shell_quoted(m.host("terminal.trace")) + " ASAN_OPTIONS=detect_leaks=0";
    std::string run = "echo $$ > editor.pid; exec env -u MIBR_FRONTEND -u DISPLAY -u WAYLAND_DISPLAY MIBR_TERMINAL=lcd " + vars +
                      " " + shell_quoted(MIBR_BINARY) + " " + args;
    return "cd " + shell_quoted(m.cwd()) + " && stty -g > modes.before; echo the shell was here; sh -c " +
           shell_quoted(run) + "; echo $? > editor.status; stty -g > modes.after; echo finished; exec sleep 600";
}

// The shared objects the process has loaded, one path a line.
std::string loaded_objects(pid_t pid) { return output_of("awk '{print $6}' /proc/" + std::to_string(pid) + "/maps"); }

class TerminalEndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
#if !MIBR_HAVE_TERMINAL
        GTEST_SKIP() << "built without the terminal front end (tinfo)";
#endif
        if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
    }
    // The pane's terminal modes are as they were before the editor ran,
    // and the main screen is back.
    void expect_terminal_restored(const Tmux& t) {
        ASSERT_TRUE(eventually([&] { return has_line(t.capture(), "finished"); })) << t.capture();
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_EQ(read_whole_file(m.host("modes.after")), read_whole_file(m.host("modes.before")));
        // The normal screen as the shell left it: its line, nothing of
        // the frame.
        const std::string shown = t.capture();
        EXPECT_TRUE(has(shown, "the shell was here")) << shown;
        EXPECT_FALSE(has(shown, "\u250C") || has(shown, "\u2502")) << shown;
    }
    pid_t editor_pid() const { return std::atoi(read_whole_file(m.host("editor.pid")).c_str()); }
    Machine m;
    std::string trace() const { return m.host("terminal.trace"); }
    // What the key script's run of keys shows, in a machine of its own.
    Screen expected_screen_of(const std::vector<Step>& keys) {
        Machine other;
        RunResult r = other.run({"DOC.TXT"}, script_of(keys) + "snap:expected.pbm\n");
        return Screen::load(other.host("expected.pbm"));
    }
};

}  // namespace

TEST_F(TerminalEndToEnd, TypedKeysShowTheSameLcdAsTheScript) {
    std::vector<Step> keys = steps();
    Screen expected = expected_screen(m, "DOC.TXT", keys);
    ASSERT_TRUE(expected.valid);

    Tmux t(pane_command(m, "DOC.TXT"), 130, 40);
    ASSERT_TRUE(eventually([&] { return traced(trace(), "mode 5"); })) << t.capture();
    int typed = 0;
    for (const Step& s : keys) {
        t.send(s.tmux);
        typed += s.keys;
        // Each step waits for the editor to read it, so that a lone Esc
        // is told apart by its timeout and not by the test's speed.
        ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= typed; }))
            << "after " << s.script << "\n" << t.capture();
    }
    EXPECT_EQ(keys_read(trace()), typed);

    Screen shown;
    std::string why;
    auto shows_expected = [&] {
        shown = lcd_in_text(t.capture(), why);
        return same_image(shown, expected);
    };
    EXPECT_TRUE(eventually(shows_expected)) << why << "\nexpected:\n" << expected.text() << "shown:\n"
                                            << shown.text();

    // Too small a terminal: a plain request; resized again, the LCD is back.
    t.run({"resize-window", "-t", "t", "-x", "100", "-y", "30"});
    EXPECT_TRUE(eventually([&] { return has(t.capture(), "122 x 34") && has(t.capture(), "then press F3"); }))
        << t.capture();
    t.run({"resize-window", "-t", "t", "-x", "126", "-y", "36"});
    EXPECT_TRUE(eventually(shows_expected)) << why << "\n" << t.capture();

    // F3 asks about the changes; n quits without saving.
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace()) > typed; }));
    t.send({"n"});
    expect_terminal_restored(t);
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
    EXPECT_FALSE(m.exists("DOC.TXT"));
}

TEST_F(TerminalEndToEnd, StartUpFailureLeavesTheTerminalAsItWas) {
    // No document named: the usage message, printed in text mode.
    Tmux t(pane_command(m, ""), 130, 40);
    expect_terminal_restored(t);
    EXPECT_TRUE(has(t.capture(), "USAGE: mibr 'filename to open/create'")) << t.capture();
    EXPECT_FALSE(traced(trace(), "mode 5"));
}

TEST_F(TerminalEndToEnd, MessagesOfTextModeStayReadable) {
    // A directory as the document: graphics mode is entered, then left
    // again before the message.
    m.write("SUB\\KEEP.TXT", "x");
    Tmux t(pane_command(m, "SUB"), 130, 40);
    expect_terminal_restored(t);
    EXPECT_TRUE(has(t.capture(), "Illegal filename [SUB]")) << t.capture();
    EXPECT_TRUE(traced(trace(), "mode 5"));
}

class TerminalSignals : public TerminalEndToEnd, public ::testing::WithParamInterface<int> {};

TEST_P(TerminalSignals, TerminalIsRestored) {
    Tmux t(pane_command(m, "DOC.TXT"), 130, 40);
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "\u250C"); })) << t.capture();
    ASSERT_TRUE(t.alternate_screen());
    pid_t pid = std::atoi(read_whole_file(m.host("editor.pid")).c_str());
    ASSERT_GT(pid, 0);
    kill(pid, GetParam());
    expect_terminal_restored(t);
    EXPECT_NE(read_whole_file(m.host("editor.status")), "0\n");
}

INSTANTIATE_TEST_SUITE_P(FatalSignals, TerminalSignals,
                         ::testing::Values(SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV),
                         [](const ::testing::TestParamInfo<int>& info) {
                             switch (info.param) {
                             case SIGINT: return std::string("SIGINT");
                             case SIGTERM: return std::string("SIGTERM");
                             case SIGHUP: return std::string("SIGHUP");
                             case SIGQUIT: return std::string("SIGQUIT");
                             default: return std::string("SIGSEGV");
                             }
                         });

// Stopped from the shell, the editor gives the terminal back as it found
// it; continued, it takes it again and paints the LCD afresh.  The pane
// runs an interactive shell, so that the editor's process group has a
// job-control parent (the kernel ignores stop signals otherwise).
TEST_F(TerminalEndToEnd, AStopGivesTheTerminalBackAndAContinueTakesItAgain) {
    std::vector<Step> keys = {{"\"ni\"", {}, {"-l", "ni"}, 2}, {"Enter", {}, {"Enter"}, 1}};
    Screen expected = expected_screen_of(keys);
    Tmux t("env PS1='$ ' bash --norc --noprofile -i", 130, 40);
    t.send({"-l", "(" + pane_command(m, "DOC.TXT") + ")"});
    t.send({"Enter"});
    ASSERT_TRUE(eventually([&] { return traced(trace(), "mode 5"); })) << t.capture();
    for (const Step& s : keys) t.send(s.tmux);
    ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= 3; })) << t.capture();
    const std::string pane_tty = t.run({"display-message", "-p", "-t", "t", "#{pane_tty}"});
    auto modes = [&] { return output_of("stty -g -F " + pane_tty); };
    const std::string before = read_whole_file(m.host("modes.before"));
    ASSERT_NE(modes(), before);  // raw while the editor runs

    kill(editor_pid(), SIGTSTP);
    auto state = [&] { return output_of("awk '/^State:/ {print $2}' /proc/" + std::to_string(editor_pid()) + "/status"); };
    EXPECT_TRUE(eventually([&] { return state() == "T\n"; })) << state();
    EXPECT_TRUE(eventually([&] { return !t.alternate_screen() && modes() == before; })) << modes();
    EXPECT_TRUE(eventually([&] { return !has(t.capture(), "\u250C"); })) << t.capture();
    EXPECT_TRUE(has(t.capture(), "the shell was here")) << t.capture();

    kill(editor_pid(), SIGCONT);
    Screen shown;
    std::string why;
    EXPECT_TRUE(eventually([&] {
        shown = lcd_in_text(t.capture(), why);
        return t.alternate_screen() && same_image(shown, expected);
    })) << why << "\n" << t.capture();
    EXPECT_NE(modes(), before);
    // Keys still reach it.
    t.send({"F3"});
    ASSERT_TRUE(eventually([&] { return keys_read(trace()) >= 4; }));
    t.send({"n"});
    expect_terminal_restored(t);
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
}

// Started too small and made larger (tmux keeps rows of the alternate
// screen when it grows): quitting still leaves the normal screen as it was.
TEST_F(TerminalEndToEnd, AResizedTerminalIsLeftAsItWas) {
    Tmux t(pane_command(m, "DOC.TXT"), 100, 30);
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "then press F3"); })) << t.capture();
    t.run({"resize-window", "-t", "t", "-x", "130", "-y", "40"});
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "\u250C"); })) << t.capture();
    t.send({"F3"});
    expect_terminal_restored(t);
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
}

// A DISPLAY that nobody answers: without MIBR_FRONTEND the terminal
// serves, and SDL, tried for the window, is not kept loaded.
TEST_F(TerminalEndToEnd, AnUnreachableDisplayLeavesTheTerminalToServe) {
    Tmux t(pane_command(m, "DOC.TXT", "DISPLAY=" + unused_display()), 130, 40);
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "\u250C"); })) << t.capture();
    EXPECT_TRUE(t.alternate_screen());
    EXPECT_FALSE(has(loaded_objects(editor_pid()), "libSDL2")) << loaded_objects(editor_pid());
    t.send({"F3"});
    expect_terminal_restored(t);
    EXPECT_EQ(read_whole_file(m.host("editor.status")), "0\n");
}

// The terminal front end never loads SDL.
TEST_F(TerminalEndToEnd, TheTerminalRunsWithoutSdl) {
    Tmux t(pane_command(m, "DOC.TXT"), 130, 40);
    ASSERT_TRUE(eventually([&] { return has(t.capture(), "\u250C"); })) << t.capture();
    const std::string objects = loaded_objects(editor_pid());
    EXPECT_TRUE(has(objects, "libc.so")) << objects;
    EXPECT_FALSE(has(objects, "libSDL2")) << objects;
    t.send({"F3"});
    expect_terminal_restored(t);
}
