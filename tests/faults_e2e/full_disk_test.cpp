// Saving onto a full disk that is the current directory: the previous file
// stays whole, the document stays in memory and modified, and the next save
// goes to the backup name beside it, which succeeds once there is room.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

const std::string quit_question = "修正テキストを保存しますか？" + full_width("(y/n/Esc)");

// The previous file: a few Shift-JIS lines and plain bytes after them.
std::string previous(size_t bytes) {
    std::string s = sjis("元の文書です\r\n二行目\r\n");
    s.resize(bytes, 'o');
    return s;
}

struct DiskCase {
    const char* what;
    std::string options;     // of the tmpfs mounted as the current directory
    size_t old_bytes;        // MEMO.TXT before the run
    size_t filler_bytes;     // FILLER, taking the rest of the room
};

// Every case leaves too little room for the new content beside the old
// file: no page at all, room for part of it (the write stops half-way), or
// no file entry left for the temporary file.
std::vector<DiskCase> disk_cases() {
    return {
        {"no room left", "size=16k", 3000, 12288},
        {"room for part of the document", "size=16k", 5000, 4096},
        {"no file entry left", "size=64k,nr_inodes=3", 3000, 0},
    };
}

// The previous file and FILLER, which takes the room (or the last file
// entry) the save would need.
void fill(Machine& m, const DiskCase& c) {
    m.write("MEMO.TXT", previous(c.old_bytes));
    m.write("FILLER", std::string(c.filler_bytes, 'f'));
}

TEST(FullDisk, FailedSaveKeepsEverythingAndTheBackupTakesTheDocument) {
    for (const DiskCase& c : disk_cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        TinyDisk disk(m.cwd(), c.options);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
        fill(m, c);
        ASSERT_EQ(m.read("MEMO.TXT"), previous(c.old_bytes));
        // The gate frees the room while the editor shows the failed save.
        SnapGate gate(m.root() + "/failed.fifo", [&] { std::filesystem::remove(m.host("FILLER")); });
        ASSERT_TRUE(gate.ready());
        const std::string snap_asked = m.root() + "/asked.pbm";
        RunResult r = m.run({"MEMO.TXT"}, "F10 \"X\" F2 \"y\"" + gate.token() + "F3 snap:" + snap_asked + " \"y\"");
        gate.finish();
        std::string after = m.read("MEMO.TXT");
        std::string backup = m.exists("#backup#.$$$") ? m.read("#backup#.$$$") : "(none)";
        std::string entries = listing(m.cwd());

        EXPECT_EQ(r.status, 0) << r.describe();
        ASSERT_TRUE(gate.reached()) << r.describe();
        Screen failed = gate.screen();
        ASSERT_TRUE(failed.valid);
        EXPECT_EQ(failed.row(6), write_error) << failed.text();
        // Still in memory, as edited.
        EXPECT_EQ(failed.row(0), full_width("X") + "元の文書です" + line_end_mark) << failed.text();
        EXPECT_EQ(failed.row(1), "二行目" + line_end_mark) << failed.text();
        // Still modified: quitting asks.
        EXPECT_EQ(Screen::load(snap_asked).row(6), quit_question);
        EXPECT_EQ(after, previous(c.old_bytes));
        EXPECT_EQ(backup, "X" + previous(c.old_bytes));
        EXPECT_EQ(entries, "#backup#.$$$\nMEMO.TXT\n");
    }
}

// The disk stays full: the save to the backup name fails as well, with the
// same message, and nothing on the disk changes; the user can still quit
// without saving.
TEST(FullDisk, DiskThatStaysFullLosesNothing) {
    for (const DiskCase& c : disk_cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        TinyDisk disk(m.cwd(), c.options);
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
        fill(m, c);
        const std::string snap_first = m.root() + "/first.pbm";
        const std::string snap_second = m.root() + "/second.pbm";
        RunResult r = m.run({"MEMO.TXT"}, "F10 \"X\" F2 \"y\" snap:" + snap_first + " F3 \"y\" snap:" + snap_second +
                                              " F3 \"n\"");
        std::string after = m.read("MEMO.TXT");
        std::string entries = listing(m.cwd());

        EXPECT_EQ(r.status, 0) << r.describe();
        Screen first = Screen::load(snap_first), second = Screen::load(snap_second);
        EXPECT_EQ(first.row(6), write_error) << first.text();
        EXPECT_EQ(second.row(6), write_error) << second.text();
        EXPECT_EQ(second.row(0), full_width("X") + "元の文書です" + line_end_mark) << second.text();
        EXPECT_EQ(after, previous(c.old_bytes));
        EXPECT_EQ(entries, "FILLER\nMEMO.TXT\n");
    }
}

// A new document on a full disk: the failed save leaves no file at all.
TEST(FullDisk, NewDocumentLeavesNoFileBehind) {
    Machine m;
    TinyDisk disk(m.cwd(), "size=8k");
    if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
    m.write("FILLER", std::string(8192, 'f'));
    const std::string snap_failed = m.root() + "/failed.pbm";
    RunResult r = m.run({"NEW.TXT"}, "F10 \"hello\" F3 \"y\" snap:" + snap_failed + " F3 \"y\" F3 \"n\"");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(Screen::load(snap_failed).row(6), write_error);
    EXPECT_EQ(Screen::load(snap_failed).row(0), full_width("hello") + line_end_mark);
    EXPECT_EQ(listing(m.cwd()), "FILLER\n");
}

}  // namespace
