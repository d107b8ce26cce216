// Where the real program finds jisyo.idx and jisyo.dic, and what it says when
// it cannot use them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// The index and the dictionary are looked for separately, so they may come from different drives.
TEST(DictionaryFiles, FoldersAreTriedOnEachDriveInTurn) {
    struct Case {
        const char* what;
        std::string idx_at, dic_at;
    };
    const std::vector<Case> cases = {
        {"index on a:, dictionary on d:", "a:\\dic\\jisyo.idx", "d:\\dic\\jisyo.dic"},
        {"index on d:, dictionary on c:", "d:\\dic\\jisyo.idx", "c:\\dic\\jisyo.dic"},
        {"both on a:", "a:\\dic\\jisyo.idx", "a:\\dic\\jisyo.dic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        Dictionary d = make_dictionary({"かな /仮名/"});
        // A new Machine already has both files on c:, which could be found in place of the ones
        // written below.
        m.remove("c:\\dic\\jisyo.idx");
        m.remove("c:\\dic\\jisyo.dic");
        m.write(c.idx_at, d.idx);
        m.write(c.dic_at, d.dic);
        RunResult r = m.run({"F.TXT"}, "\"kana\" Space Enter F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        // The kana turn into 仮名 only if both files were found and the index fits the dictionary.
        EXPECT_EQ(utf8(m.read("F.TXT")), "仮名");
    }
}

TEST(DictionaryFiles, ReadOnlyDictionaryCountsAsMissing) {
    Machine m;
    // Without write permission the file counts as one that cannot be opened, and the program ends
    // with status 255 instead of starting with a dictionary it can only read.
    chmod(m.host("c:\\dic\\jisyo.dic").c_str(), 0444);
    RunResult r = m.run({"F.TXT"}, "F3");
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot open JISYO.DIC !!\n");
}

TEST(DictionaryFiles, ReadOnlyCopyOnCIsPassedForTheOneOnA) {
    Machine m;
    Dictionary d = make_dictionary({"かな /仮名/"});
    m.write("a:\\dic\\jisyo.dic", d.dic);
    // An index holds offsets into its own dictionary, so c: gets the one made for the file on a:.
    m.write("c:\\dic\\jisyo.idx", d.idx);
    chmod(m.host("c:\\dic\\jisyo.dic").c_str(), 0444);
    RunResult r = m.run({"F.TXT"}, "\"kana\" Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(utf8(m.read("F.TXT")), "仮名");
}

TEST(DictionaryFiles, EmptyIndexIsAcceptedAndFindsNothing) {
    Machine m;
    // With no records every reading is unknown, so Space finds no candidate and Enter inserts the
    // kana as typed.
    m.write("c:\\dic\\jisyo.idx", "");
    RunResult r = m.run({"F.TXT"}, "\"kana\" Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(utf8(m.read("F.TXT")), "かな");
}

}  // namespace
