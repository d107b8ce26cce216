// Every signal that ends a run keeps what was typed and not saved: a
// hang-up, an interrupt, a quit and a termination alike, with the kana
// still on the composition line and the romaji still pending put in at the
// cursor as Enter would have put them.  Where the document's folder takes
// no kept file, it goes to the user's own state folder, and the next start
// names what the user's runs kept and nothing else.  The signal comes while
// the editor waits for its next key, held by an LCD snap into a FIFO.
#include "faults_e2e/faults_support.h"

#include <dirent.h>
#include <signal.h>
#include <sys/resource.h>

#include <fstream>

namespace {

using namespace faults;

const char* signal_name(int sig) {
    switch (sig) {
        case SIGHUP: return "SIGHUP";
        case SIGTERM: return "SIGTERM";
        case SIGINT: return "SIGINT";
        default: return "SIGQUIT";
    }
}

const std::string old_text = sjis("日本\r\nworld\r\n");

struct Unsaved {
    const char* what;
    std::string keys;
    std::string kept;   // the kept file, "" for none
    bool composing;     // a composition is open when the signal comes
};

std::vector<Unsaved> unsaved_cases() {
    return {
        {"typed and entered", "F10 \"abc\" Enter", sjis("abc\r\n日本\r\nworld\r\n"), false},
        {"kana on the composition line alone", "\"kanji\"", sjis("かんじ日本\r\nworld\r\n"), true},
        {"entered text and a composition with romaji pending", "F10 \"ab\" F10 \"kak\"",
         sjis("abかk日本\r\nworld\r\n"), true},
        {"a composition on the second line, widened as Enter widens it", "Down \"1\"", sjis("日本\r\n１world\r\n"), true},
        {"nothing unsaved", "Down End", "", false},
    };
}

void no_core_files() {
    struct rlimit none = {0, 0};
    setrlimit(RLIMIT_CORE, &none);
}

TEST(EveryEnding, EachSignalKeepsTheTextWithItsComposition) {
    no_core_files();
    const int rounds = audit_size(1, 25);
    int tries[2] = {0, 0}, failures[2] = {0, 0};
    for (int round = 0; round < rounds; ++round)
        for (int sig : {SIGHUP, SIGTERM, SIGINT, SIGQUIT})
            for (const Unsaved& c : unsaved_cases()) {
                SCOPED_TRACE(std::string(signal_name(sig)) + ", " + c.what);
                Machine m;
                m.write("MEMO.TXT", old_text);
                UserRun r = end_with_signal(m, {"MEMO.TXT"}, c.keys, sig);
                bool ok = r.status == -1 && m.read("MEMO.TXT") == old_text;
                EXPECT_EQ(r.status, -1) << r.describe;
                EXPECT_EQ(m.read("MEMO.TXT"), old_text);
                if (c.kept.empty()) {
                    ok = ok && !m.exists("MEMO.TXT.mibr-save");
                    EXPECT_FALSE(m.exists("MEMO.TXT.mibr-save")) << r.describe;
                } else {
                    ok = ok && m.read("MEMO.TXT.mibr-save") == c.kept &&
                         r.describe.find("mibr: the unsaved text is kept in MEMO.TXT.mibr-save") != std::string::npos;
                    EXPECT_EQ(utf8(m.read("MEMO.TXT.mibr-save")), utf8(c.kept)) << r.describe;
                    EXPECT_NE(r.describe.find("mibr: the unsaved text is kept in MEMO.TXT.mibr-save"),
                              std::string::npos)
                        << r.describe;
                }
                ++tries[c.composing];
                failures[c.composing] += ok ? 0 : 1;
            }
    audit_count("every ending signal (HUP, TERM, INT, QUIT), with a composition open", tries[1], failures[1]);
    audit_count("every ending signal (HUP, TERM, INT, QUIT), without one", tries[0], failures[0]);
}

// The user's own folder, its names MEMO.TXT.mibr-save to -99 all taken (by
// the user's earlier kept texts, or anything else): the text goes to the
// private folder, its path is told, and every later start, in any folder,
// names it with its document.  A relative XDG_STATE_HOME is no base folder.
TEST(EveryEnding, AFloodedFolderSendsTheTextToThePrivateFolder) {
    no_core_files();
    const int rounds = audit_size(1, 50);
    int failures = 0;
    for (int round = 0; round < rounds; ++round)
        for (bool relative_state : {false, true}) {
            SCOPED_TRACE(relative_state ? "XDG_STATE_HOME relative" : "XDG_STATE_HOME set");
            Machine m;
            m.write("MEMO.TXT", old_text);
            m.write("MEMO.TXT.mibr-save", "taken");
            for (int k = 2; k < 100; ++k) m.write("MEMO.TXT.mibr-save-" + std::to_string(k), "taken");
            const std::string home = machine_base(m) + "/home";
            std::filesystem::create_directories(home);
            std::map<std::string, std::string> env = {{"HOME", home}};
            if (relative_state) env["XDG_STATE_HOME"] = "state";
            const std::string state = relative_state ? home + "/.local/state" : machine_base(m) + "/state";
            UserRun r = end_with_signal(m, {"MEMO.TXT"}, "\"kanji\"", SIGHUP, nullptr, env);
            const std::string folder = state + "/mibr/kept";
            std::string kept;
            for (const auto& e : std::filesystem::directory_iterator(folder)) kept = e.path().string();
            bool ok = !kept.empty() && read_whole_file(kept) == sjis("かんじ日本\r\nworld\r\n");
            EXPECT_FALSE(kept.empty()) << r.describe;
            EXPECT_EQ(read_whole_file(kept), sjis("かんじ日本\r\nworld\r\n"));
            EXPECT_NE(r.describe.find("mibr: the unsaved text is kept in " + kept), std::string::npos) << r.describe;
            struct stat st;
            EXPECT_EQ(::stat(folder.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0700u);
            EXPECT_EQ(::stat(kept.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            ok = ok && (st.st_mode & 0777) == 0600;
            EXPECT_FALSE(relative_state && std::filesystem::exists(m.cwd() + "/state"));

            // Another document's start, in another folder, names it too.
            std::filesystem::create_directories(m.cwd() + "/elsewhere");
            RunResult next = m.run({"elsewhere/OTHER.TXT"}, "F3", env);
            const std::string told = "mibr: the unsaved text of an earlier run of " + m.cwd() +
                                     "/MEMO.TXT, ended by a hang-up or a termination, is in " + kept;
            EXPECT_NE(next.err.find(told), std::string::npos) << next.describe();
            // The document's own start names it, and none of the files that
            // merely have a kept text's name.
            next = m.run({"MEMO.TXT"}, "F3", env);
            EXPECT_NE(next.err.find("MEMO.TXT: the unsaved text of an earlier run, ended by a hang-up or a "
                                    "termination, is in " + kept + "\n"),
                      std::string::npos)
                << next.describe();
            EXPECT_EQ(next.err.find("mibr-save"), next.err.rfind("mibr-save")) << next.describe();
            ok = ok && next.err.find(kept) != std::string::npos;
            failures += ok ? 0 : 1;
        }
    audit_count("a flooded folder, as the same user (also with a relative XDG_STATE_HOME)", 2 * rounds, failures);
}

// Root editing another user's file: the kept copy beside it is that
// user's, with the document's permissions; never root's.
TEST(EveryEnding, RootKeepsAnotherUsersTextAsTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    Machine m;
    m.write("MEMO.TXT", old_text);
    const std::string doc = m.host("MEMO.TXT");
    ASSERT_EQ(::chown(doc.c_str(), 2101, 2101), 0);
    ASSERT_EQ(::chmod(doc.c_str(), 0640), 0);
    UserRun r = end_with_signal(m, {"MEMO.TXT"}, "F10 \"x\"", SIGTERM);
    struct stat st;
    ASSERT_EQ(::stat(m.host("MEMO.TXT.mibr-save").c_str(), &st), 0) << r.describe;
    EXPECT_EQ(st.st_uid, 2101u);
    EXPECT_EQ(st.st_gid, 2101u);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(m.read("MEMO.TXT.mibr-save"), "x" + old_text);
}

}  // namespace
