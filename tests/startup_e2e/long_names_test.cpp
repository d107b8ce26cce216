// Documents whose Linux names are no DOS names: the editor gets the short
// name VFAT would give (its status row shows it), and every load and save
// goes to the long-named file, which is all the folder holds afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "faults_e2e/faults_support.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

// A machine whose current folder (work) holds only what a test puts there;
// LCD snaps go beside it.
struct Folder {
    Machine m;
    fs::path work = m.cwd();
    fs::path snap = fs::path(m.cwd()).parent_path() / "start.pbm";
    // Types "hi" at the start, saves and quits, with the LCD as it was at
    // the start in `snap`.
    std::string edit_keys() const { return "snap:" + snap.string() + " F10 \"hi\" F2 \"y\" F3\n"; }
    std::string status_row() const { return Screen::load(snap.string()).row(6); }
};

struct Named {
    std::string name;        // as typed, in the current folder
    std::string short_name;  // what the status row shows
};

// The names a new user tries first, and those of VFAT's rule's corners.
const Named names[] = {
    {"shopping-list.txt", "SHOPPI~1.TXT"},
    {"日記.txt", "__~1.TXT"},
    {"2026-12-20.txt", "2026-1~1.TXT"},
    {"a b.txt", "AB~1.TXT"},
    {".memo", "MEMO~1"},
    {"Very.Long.Name.text", "VERYLO~1.TEX"},
    {"notes on trip.txt", "NOTESO~1.TXT"},
    {"a+b=c.md", "A_B_C~1.MD"},
};

}  // namespace

TEST(LongNames, EachIsEditedAndSavedUnderItsOwnName) {
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        Folder f;
        put(f.work / n.name, "old\r\nline\r\n");
        RunResult r = f.m.run({n.name}, f.edit_keys());
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(f.status_row(), "【" + full_width(n.short_name) + faults::opened);
        EXPECT_EQ(read_whole_file(f.work / n.name), "hiold\r\nline\r\n");
        EXPECT_EQ(listing(f.work), n.name + "\n");
    }
}

TEST(LongNames, ANewDocumentIsCreatedUnderItsLongName) {
    for (const Named& n : names) {
        SCOPED_TRACE(n.name);
        Folder f;
        fs::create_directories(f.work / "notes");
        RunResult r = f.m.run({"notes/" + n.name}, f.edit_keys());
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(f.status_row(), "【" + full_width(n.short_name) + "】新規ファイル∥学ＯＦＦ");
        EXPECT_EQ(read_whole_file(f.work / "notes" / n.name), "hi");
        EXPECT_EQ(listing(f.work / "notes"), n.name + "\n");
        EXPECT_EQ(listing(f.work), "notes\n");
    }
}

// Both get the first free short name, SHOPPI~1.TXT, and each run edits its
// own file only.
TEST(LongNames, TwoNamesThatShareTheirFirstSixCharacters) {
    Folder f;
    put(f.work / "shopping-list.txt", "list");
    put(f.work / "shopping-plan.txt", "plan");
    RunResult r = f.m.run({"shopping-plan.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(f.status_row(), "【" + full_width("SHOPPI~1.TXT") + faults::opened);
    EXPECT_EQ(read_whole_file(f.work / "shopping-plan.txt"), "hiplan");
    EXPECT_EQ(read_whole_file(f.work / "shopping-list.txt"), "list");

    r = f.m.run({"shopping-list.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(read_whole_file(f.work / "shopping-list.txt"), "hilist");
    EXPECT_EQ(read_whole_file(f.work / "shopping-plan.txt"), "hiplan");
    EXPECT_EQ(listing(f.work), "shopping-list.txt\nshopping-plan.txt\n");
}

// A file that is really called SHOPPI~1.TXT (in any case) keeps that name
// to itself: the long name gets the next number, and the real file is
// never read or written through it.
TEST(LongNames, AFileThatHasTheFirstShortNameIsNeverTouched) {
    for (const char* real : {"SHOPPI~1.TXT", "shoppi~1.txt"}) {
        SCOPED_TRACE(real);
        Folder f;
        put(f.work / real, "the real one");
        put(f.work / "shopping-list.txt", "list");
        RunResult r = f.m.run({"shopping-list.txt"}, f.edit_keys());
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(f.status_row(), "【" + full_width("SHOPPI~2.TXT") + faults::opened);
        EXPECT_EQ(read_whole_file(f.work / "shopping-list.txt"), "hilist");
        EXPECT_EQ(read_whole_file(f.work / real), "the real one");
        EXPECT_EQ(listing(f.work), std::string(real) < "shopping-list.txt"
                                               ? std::string(real) + "\nshopping-list.txt\n"
                                               : std::string("shopping-list.txt\n") + real + "\n");
    }
    // And the real file opened by its own name is itself.
    Folder f;
    put(f.work / "SHOPPI~1.TXT", "the real one");
    put(f.work / "shopping-list.txt", "list");
    RunResult r = f.m.run({"SHOPPI~1.TXT"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(read_whole_file(f.work / "SHOPPI~1.TXT"), "hithe real one");
    EXPECT_EQ(read_whole_file(f.work / "shopping-list.txt"), "list");
}

// A symbolic link with a long name is written through, a hard link stays
// shared, and the file keeps its mode.
TEST(LongNames, LinksAndModeAreKeptAsForAnyDocument) {
    Folder f;
    fs::create_directories(f.work / "notes");
    put(f.work / "notes/MEMO.TXT", "memo");
    ASSERT_EQ(::symlink("notes/MEMO.TXT", (f.work / "today's memo.txt").c_str()), 0);
    RunResult r = f.m.run({"today's memo.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(f.status_row(), "【" + full_width("TODAY'~1.TXT") + faults::opened);
    EXPECT_TRUE(fs::is_symlink(f.work / "today's memo.txt"));
    EXPECT_EQ(read_whole_file(f.work / "notes/MEMO.TXT"), "himemo");

    put(f.work / "long name.txt", "text");
    ASSERT_EQ(::chmod((f.work / "long name.txt").c_str(), 0640), 0);
    ASSERT_EQ(::link((f.work / "long name.txt").c_str(), (f.work / "notes/other.txt").c_str()), 0);
    r = f.m.run({"long name.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(fs::equivalent(f.work / "long name.txt", f.work / "notes/other.txt"));
    EXPECT_EQ(read_whole_file(f.work / "notes/other.txt"), "hitext");
    struct stat st;
    ASSERT_EQ(::stat((f.work / "long name.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(listing(f.work), "long name.txt\nnotes\ntoday's memo.txt\n");
}

// What the host says names the file by its own name.
TEST(LongNames, TheHostsMessagesShowTheRealName) {
    Folder f;
    put(f.work / "日記.txt", "にっき\n");
    RunResult r = f.m.run({"日記.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.err, "mibr: 日記.txt is UTF-8 with LF line ends; a save writes it back so\n");
    EXPECT_EQ(read_whole_file(f.work / "日記.txt"), "hiにっき\n");

    put(f.work / "big list.txt", std::string(16001, 'x'));
    r = f.m.run({"big list.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "File Too Large !\n");
    EXPECT_EQ(r.err, "mibr: big list.txt is 16,001 bytes as Shift-JIS with CR LF; a document holds at most 16,000\n");
}

// A long-named folder, link loop or missing folder says what it says for
// any name; the editor's message names the short name, and the line after
// it the folder it stands for.
TEST(LongNames, WhatIsNoDocumentKeepsItsMessage) {
    Folder f;
    fs::create_directories(f.work / "my folder");
    RunResult r = f.m.run({"my folder"}, f.edit_keys());
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "\nIllegal filename [MYFOLD~1]\n\n");
    EXPECT_EQ(r.err, "mibr: MYFOLD~1 stands for my folder\n");

    ASSERT_EQ(::symlink("round-link.txt", (f.work / "round-link.txt").c_str()), 0);
    r = f.m.run({"round-link.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.err,
              "mibr: round-link.txt: too many symbolic links (they go round, or there are more than 40); "
              "the document cannot be opened\n");

    r = f.m.run({"missing/shopping-list.txt"}, f.edit_keys());
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.err,
              "mibr: cannot open missing/shopping-list.txt: its folder missing: No such file or directory\n");
    EXPECT_EQ(listing(f.work), "my folder\nround-link.txt\n");
}

// As a user for whom permissions hold: a long-named file that may not be
// read is the editor's "File Open Error !", and a folder that may not be
// listed gives no short name, which is said before the editor starts.
TEST(LongNames, WhatTheUserMayNotReadKeepsItsMessage) {
    {
        Machine m;
        const fs::path file = fs::path(m.cwd()) / "secret notes.txt";
        put(file, "hidden");
        ::chmod(file.c_str(), 0200);
        faults::UserRun r = faults::run_as_ordinary_user(m, {"secret notes.txt"}, "F10 \"x\" F3 \"y\"");
        EXPECT_EQ(r.status, 1) << r.describe;
        EXPECT_NE(r.describe.find("stdout: [File Open Error !\n]"), std::string::npos) << r.describe;
        ::chmod(file.c_str(), 0644);
        EXPECT_EQ(read_whole_file(file), "hidden");
    }
    if (geteuid() != 0) GTEST_SKIP() << "a folder that may not be listed needs another user than its owner";
    Machine m;
    const fs::path folder = fs::path(m.cwd()) / "hidden";
    fs::create_directories(folder);
    put(folder / "secret notes.txt", "hidden");
    ::chmod(folder.c_str(), 0311);   // searched, not listed
    faults::UserRun r = faults::run_as_ordinary_user(m, {"hidden/secret notes.txt"}, "F10 \"x\" F3 \"y\"");
    ::chmod(folder.c_str(), 0755);
    EXPECT_EQ(r.status, 1) << r.describe;
    EXPECT_NE(r.describe.find("stderr: [mibr: cannot open hidden/secret notes.txt: its folder cannot be read: "
                              "Permission denied\n]"),
              std::string::npos)
        << r.describe;
    EXPECT_EQ(read_whole_file(folder / "secret notes.txt"), "hidden");
    EXPECT_EQ(listing(folder), "secret notes.txt\n");
}
