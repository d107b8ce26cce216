// The terminal goes away while the document has unsaved changes: a tmux
// session killed (the editor gets SIGHUP) or the editor terminated
// (SIGTERM).  The text is then kept beside the document, byte for byte in
// the document's own form, under a name that replaces no file, with the
// document's permissions and write for its owner; the next start names
// it.  Nothing is kept when nothing was unsaved.
#include <gtest/gtest.h>

#include "frontends/e2e_support.h"
#include "platform/files/replace_parts.h"

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace e2e;

enum class Ending { kill_session, terminate };

const char* name_of(Ending e) { return e == Ending::kill_session ? "tmux kill-session (SIGHUP)" : "kill -TERM"; }

std::string pane_command(const Machine& m, const std::string& doc) {
    std::string vars = "MIBR_FRONTEND=terminal MIBR_ROOT=" + shell_quoted(m.root()) + " MIBR_TRACE=" +
                       shell_quoted(m.host("terminal.trace")) + " ASAN_OPTIONS=detect_leaks=0";
    std::string run = "echo $$ > editor.pid; exec env -u DISPLAY -u WAYLAND_DISPLAY " + vars + " " +
                      shell_quoted(MIBR_BINARY) + " " + shell_quoted(doc) + " 2> editor.err";
    return "cd " + shell_quoted(m.cwd()) + " && sh -c " + shell_quoted(run) + "; exec sleep 600";
}

bool editor_gone(pid_t pid) { return pid > 0 && ::kill(pid, 0) != 0; }

// Runs the editor in a tmux pane, types keys (each read before the next),
// and ends it so; the editor's standard error.
std::string run_and_end(Machine& m, const std::string& doc, const std::vector<Step>& keys, Ending ending) {
    std::remove(m.host("terminal.trace").c_str());
    std::remove(m.host("editor.pid").c_str());
    Tmux t(pane_command(m, doc), 100, 30);
    const std::string trace = m.host("terminal.trace");
    EXPECT_TRUE(eventually([&] { return traced(trace, "mode 5"); })) << t.capture();
    int typed = 0;
    for (const Step& s : keys) {
        t.send(s.tmux);
        typed += s.keys;
        EXPECT_TRUE(eventually([&] { return keys_read(trace) >= typed; })) << s.script << "\n" << t.capture();
    }
    const pid_t pid = std::atoi(read_whole_file(m.host("editor.pid")).c_str());
    EXPECT_GT(pid, 0);
    if (ending == Ending::kill_session)
        t.run({"kill-session", "-t", "t"});
    else if (pid > 0)
        ::kill(pid, SIGTERM);
    EXPECT_TRUE(eventually([&] { return editor_gone(pid); })) << "the editor did not end";
    return read_whole_file(m.host("editor.err"));
}

std::string mode_of(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return "missing";
    char s[16];
    std::snprintf(s, sizeof s, "%04o", static_cast<unsigned>(st.st_mode & 07777));
    return s;
}

class HangUp : public ::testing::Test {
protected:
    void SetUp() override {
#if !MIBR_HAVE_TERMINAL
        GTEST_SKIP() << "built without the terminal front end (tinfo)";
#endif
        if (!on_path("tmux")) GTEST_SKIP() << "tmux is not installed";
    }
};

// The last key changes nothing: once it is read, the keys before it have
// done their work.
const Step settled = {"Home", {}, {"Home"}, 1};
const std::vector<Step> typed_abc = {
    {"F10", {}, {"F10"}, 1},
    {"\"abc\"", {}, {"-l", "abc"}, 3},
    {"Enter", {}, {"Enter"}, 1},
    settled,
};

TEST_F(HangUp, UnsavedTextIsKeptBesideTheDocumentInItsOwnForm) {
    struct Form {
        const char* what;
        std::string file;   // the document as it is on the disk
        std::string kept;   // what the kept file must hold after "abc" Enter
    };
    const std::vector<Form> forms = {
        {"Shift-JIS with CR LF", sjis("日本\r\n"), "abc\r\n" + sjis("日本\r\n")},
        {"UTF-8 with LF", "日本\n", "abc\n日本\n"},
    };
    for (Ending ending : {Ending::kill_session, Ending::terminate})
        for (const Form& f : forms) {
            SCOPED_TRACE(std::string(name_of(ending)) + ", " + f.what);
            Machine m;
            m.write("MEMO.TXT", f.file);
            ::chmod(m.host("MEMO.TXT").c_str(), 0440);
            // A file of that name is there already: it is not replaced.
            m.write("MEMO.TXT.mibr-save", "someone's file");
            const std::string err = run_and_end(m, "MEMO.TXT", typed_abc, ending);
            EXPECT_EQ(m.read("MEMO.TXT"), f.file);
            EXPECT_EQ(m.read("MEMO.TXT.mibr-save"), "someone's file");
            EXPECT_EQ(m.read("MEMO.TXT.mibr-save-2"), f.kept);
            EXPECT_EQ(mode_of(m.host("MEMO.TXT.mibr-save-2")), "0640");
            EXPECT_NE(err.find("mibr: the unsaved text is kept in MEMO.TXT.mibr-save-2"), std::string::npos) << err;

            // The next start of the document says where the text is, and
            // names only what a run kept: not the other file of that name.
            RunResult next = m.run({"MEMO.TXT"}, "F3");
            EXPECT_EQ(next.status, 0) << next.describe();
            EXPECT_NE(next.err.find("MEMO.TXT: the unsaved text of an earlier run, ended by a hang-up or a "
                                    "termination, is in MEMO.TXT.mibr-save-2\n"),
                      std::string::npos)
                << next.describe();
        }
}

TEST_F(HangUp, TheNextStartInTheTerminalShowsTheKeptFileOnItsHostLine) {
    Machine m;
    m.write("MEMO.TXT", "old\r\n");
    run_and_end(m, "MEMO.TXT", typed_abc, Ending::terminate);
    ASSERT_TRUE(m.exists("MEMO.TXT.mibr-save"));
    Tmux t(pane_command(m, "MEMO.TXT"), 100, 30);
    EXPECT_TRUE(eventually([&] { return t.capture().find("unsaved text kept: MEMO.TXT.mibr-save") !=
                                        std::string::npos; }))
        << t.capture();
    // The pane's locale is LANG=C: that UTF-8 is assumed is said after the
    // kept text, at the next key, not in its place.
    t.send({"Home"});
    EXPECT_TRUE(eventually([&] { return t.capture().find("UTF-8 assumed") != std::string::npos; })) << t.capture();
    EXPECT_EQ(t.capture().find("unsaved text kept"), std::string::npos) << t.capture();
}

// A save cut off, its journal damaged since: the start tells on the host's
// line too, where the user looks.
TEST_F(HangUp, ADamagedJournalIsToldOnTheHostLine) {
    Machine m;
    m.write("MEMO.TXT", "torn\r\n");
    const std::string doc = m.host("MEMO.TXT");
    struct stat st;
    ASSERT_EQ(::stat(doc.c_str(), &st), 0);
    std::string journal = journal_bytes(doc, st, "old\r\n", "new\r\n", 5);
    journal[journal.size() - 2] ^= 1;
    std::ofstream(doc + ".mibr-old-Ab12Cd", std::ios::binary) << journal;
    Tmux t(pane_command(m, "MEMO.TXT"), 100, 30);
    EXPECT_TRUE(eventually([&] {
        return t.capture().find("MEMO.TXT  last save cut off, journal damaged: MEMO.T") !=
               std::string::npos;
    })) << t.capture();
    EXPECT_EQ(m.read("MEMO.TXT"), "torn\r\n");
}

TEST_F(HangUp, ANewDocumentIsKeptToo) {
    Machine m;
    const std::string err = run_and_end(m, "NEW.TXT", typed_abc, Ending::terminate);
    EXPECT_FALSE(m.exists("NEW.TXT"));
    EXPECT_EQ(m.read("NEW.TXT.mibr-save"), "abc\r\n");
    mode_t mask = ::umask(0);
    ::umask(mask);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%04o", static_cast<unsigned>(0666 & ~mask));
    EXPECT_EQ(mode_of(m.host("NEW.TXT.mibr-save")), expected);
}

TEST_F(HangUp, NothingIsWrittenWithoutUnsavedChanges) {
    for (Ending ending : {Ending::kill_session, Ending::terminate}) {
        SCOPED_TRACE(name_of(ending));
        Machine m;
        m.write("MEMO.TXT", "old\r\n");
        // Nothing typed; then typed and saved.
        run_and_end(m, "MEMO.TXT", {}, ending);
        const std::vector<Step> saved = {{"F10", {}, {"F10"}, 1}, {"\"x\"", {}, {"-l", "x"}, 1},
                                         {"F2", {}, {"F2"}, 1},  {"\"y\"", {}, {"-l", "y"}, 1},
                                         settled};
        run_and_end(m, "MEMO.TXT", saved, ending);
        EXPECT_EQ(m.read("MEMO.TXT"), "xold\r\n");
        EXPECT_FALSE(m.exists("MEMO.TXT.mibr-save"));
    }
}

}  // namespace
