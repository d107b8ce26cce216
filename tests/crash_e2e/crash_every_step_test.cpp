// A kill at every system call of a save, of both kinds (a rename, and the
// rewrite in place of a file with a second hard link, also of a document
// with a long Linux name, which the editor knows by its short name), and
// of learning's write into jisyo.dic; then the editor is started again.  The document is
// then wholly the old version or wholly the new one, its hard links still
// share it, nothing is left beside it, and the dictionary passes
// mkdict --check.
#include "crash_e2e/strace_kills.h"
#include "faults_e2e/faults_support.h"

#include <cstdio>

namespace {

using namespace crash;

const std::string save_keys = "F10 Ctrl+T Ctrl+D F2 \"y\" F3";

struct Figures {
    int kills = 0, old_kept = 0, new_kept = 0, torn_put_back = 0;
};

void print_figures(const char* what, const Figures& f) {
    std::printf("[ figures  ] %s: %d kills, old %d, new %d, cut file put back %d\n", what, f.kills, f.old_kept,
                f.new_kept, f.torn_put_back);
}

struct SaveCase {
    const char* what;
    bool second_link;   // a hard link in c:\docs makes the save rewrite in place
    const char* name;   // the document, in the current folder
};

void set_up(Machine& m, const SaveCase& c) { set_up_document(m, c.second_link, c.name); }

TEST(CrashEveryStep, SavesAreWhollyOldOrWhollyNew) {
    REQUIRE_STRACE();
    const SaveCase cases[] = {
        {"a save by rename", false, "MEMO.TXT"},
        {"a save in place (a second hard link)", true, "MEMO.TXT"},
        {"a save in place of a long-named document (a second hard link)", true, "shopping list.txt"},
    };
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string new_document;
        std::vector<Call> step;
        {
            Machine m;
            set_up(m, c);
            RunResult ref;
            std::vector<std::string> log = reference_log(m, {c.name}, save_keys, ref);
            ASSERT_EQ(ref.status, 0) << ref.describe();
            new_document = m.read(c.name);
            ASSERT_EQ(new_document, old_document().substr(7));
            // From the answer "y" to the first trace line after the save.
            step = calls_between(log, "char 79", "flush", "");
        }
        ASSERT_GE(step.size(), 8u) << "the save's calls were not found";
        // The calls that do the work must be among them.
        std::string names;
        for (const Call& call : step) names += call.name + " ";
        EXPECT_NE(names.find("fsync"), std::string::npos) << names;
        EXPECT_NE(names.find(c.second_link ? "ftruncate" : "rename"), std::string::npos) << names;

        Figures f;
        for (const Call& call : step) {
            SCOPED_TRACE("killed at " + call.line);
            Machine m;
            set_up(m, c);
            RunResult killed = run_killed_at(m, call, {c.name}, save_keys);
            ASSERT_EQ(killed.status, -1) << "not killed: " << killed.describe();
            ++f.kills;
            const std::string cut = m.read(c.name);
            const bool torn = cut != old_document() && cut != new_document;

            RunResult again = m.run({c.name}, "F3");
            EXPECT_EQ(again.status, 0) << again.describe();
            const std::string now = m.read(c.name);
            EXPECT_TRUE(now == old_document() || now == new_document) << "[" << now << "]";
            f.old_kept += now == old_document();
            f.new_kept += now == new_document;
            if (torn) {
                ++f.torn_put_back;
                // Named as the user knows it.
                EXPECT_NE(again.err.find(std::string("mibr: ") + c.name +
                                         ": the last save was cut off; the document is put back as it was before it"),
                          std::string::npos)
                    << again.describe();
            }
            EXPECT_EQ(listing(m.cwd()), std::string(c.name) + "\n");
            if (c.second_link) {
                const std::string keep = m.host("c:\\docs") + "/keep.txt";
                EXPECT_TRUE(std::filesystem::equivalent(m.host(c.name), keep));
                EXPECT_EQ(listing(m.host("c:\\docs")), "keep.txt\n");
            }
        }
        print_figures(c.what, f);
        EXPECT_GT(f.old_kept, 0);
        EXPECT_GT(f.new_kept, 0);
    }
}

TEST(CrashEveryStep, LearningsWriteLeavesADictionaryThatPassesTheCheck) {
    REQUIRE_STRACE();
#ifndef MKDICT_BINARY
    GTEST_SKIP() << "mkdict is not built";
#else
    // Learning on; かんじ converted to its second candidate, 感じ, and
    // committed with Enter, which moves it to the front of its line.
    const std::string keys = "F4 \"kannji\" Space Space Enter F3 \"n\"";
    std::string old_dic, new_dic;
    std::vector<Call> step;
    {
        Machine m;
        old_dic = m.read("c:\\dic\\jisyo.dic");
        RunResult ref;
        std::vector<std::string> log = reference_log(m, {"MEMO.TXT"}, keys, ref);
        ASSERT_EQ(ref.status, 0) << ref.describe();
        new_dic = m.read("c:\\dic\\jisyo.dic");
        ASSERT_NE(new_dic.find(sjis("かんじ /感じ/漢字/幹事/")), std::string::npos) << utf8(new_dic);
        step = calls_between(log, "", "key 1C 0D", "key ");
    }
    std::string names;
    for (const Call& call : step) names += call.name + " ";
    ASSERT_NE(names.find("write"), std::string::npos) << names;

    Figures f;
    for (const Call& call : step) {
        SCOPED_TRACE("killed at " + call.line);
        Machine m;
        RunResult killed = run_killed_at(m, call, {"MEMO.TXT"}, keys);
        ASSERT_EQ(killed.status, -1) << "not killed: " << killed.describe();
        ++f.kills;
        RunResult again = m.run({"MEMO.TXT"}, "F3");
        EXPECT_EQ(again.status, 0) << again.describe();
        const std::string dic = m.read("c:\\dic\\jisyo.dic");
        EXPECT_TRUE(dic == old_dic || dic == new_dic) << utf8(dic);
        f.old_kept += dic == old_dic;
        f.new_kept += dic == new_dic;
        RunResult check = m.run_program(MKDICT_BINARY, {"--check", m.host("c:\\dic\\jisyo.idx"),
                                                        m.host("c:\\dic\\jisyo.dic")});
        EXPECT_EQ(check.status, 0) << check.describe();
        EXPECT_EQ(listing(m.host("c:\\dic")), "jisyo.dic\njisyo.idx\n");
    }
    // The write is the step's last call: a kill after it is a kill of a
    // run that has learned (LearningKept tests that).
    print_figures("learning's write-back", f);
    EXPECT_EQ(f.old_kept, f.kills);
#endif
}

}  // namespace
