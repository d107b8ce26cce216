// Documents through the real program: loading, new documents, saving byte
// for byte, and saves that fail.
#include <gtest/gtest.h>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

#include "document_e2e/document_support.h"

namespace {

const std::string opened = "】を開きました∥学ＯＦＦ";
const std::string created = "】新規ファイル∥学ＯＦＦ";
const std::string write_error = "★書き込みエラーが発生しました★";
const std::string quit_question = "修正テキストを保存しますか？" + full_width("(y/n/Esc)");

// Shift-JIS text with CR LF, TAB, a lone CR, half-width katakana and a
// second byte of 5Ch (表), no line end at the end.
std::string sample() { return sjis("日本語のテキスト\r\n\tタブ付き\r単独CR\r\nｶﾀｶﾅ表示 end"); }

TEST(LoadSave, UnchangedDocumentRoundTrip) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", sample());
    RunResult r = m.run({"MEMO.TXT"}, snap.at("loaded") + "F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m.read("MEMO.TXT"), sample());
    Screen s = snap["loaded"];
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.row(0), "日本語のテキスト¶");
    EXPECT_EQ(s.row(1), "    タブ付き¶");
    EXPECT_EQ(s.row(2), "単独" + full_width("CR") + "¶");
    EXPECT_EQ(s.row(6), "【" + full_width("MEMO.TXT") + opened);
    EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");
}

TEST(LoadSave, EditedDocumentRoundTrip) {
    for (const std::string& ending : {std::string(""), std::string("\r\n")}) {
        Machine m;
        std::string text = sample() + ending;
        m.write("MEMO.TXT", text);
        RunResult r = m.run({"MEMO.TXT"}, "F10 \"X\" F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(m.read("MEMO.TXT"), "X" + text);
        EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");
    }
}

TEST(LoadSave, NewDocumentIsWrittenOnlyOnSave) {
    Machine m;
    Snaps snap(m);
    RunResult r = m.run({"NEW.TXT"}, snap.at("new") + "F10 \"hi\" F2 \"n\"" + snap.at("unsaved") + "F3 \"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["new"].row(6), "【" + full_width("NEW.TXT") + created);
    EXPECT_EQ(snap["new"].row(0), "¶");
    EXPECT_EQ(snap["new"].row(1), "");
    EXPECT_EQ(m.read("NEW.TXT"), "hi");
}

TEST(LoadSave, EmptyNewDocumentSavesZeroBytes) {
    Machine m;
    RunResult r = m.run({"EMPTY.TXT"}, "F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(m.exists("EMPTY.TXT"));
    EXPECT_EQ(m.read("EMPTY.TXT"), "");
}

// The editor writes empty files itself, so an empty file opens as an empty
// document.
TEST(LoadSave, ZeroByteFileIsAnEmptyDocument) {
    Machine m;
    Snaps snap(m);
    m.write("EMPTY.TXT", "");
    RunResult r = m.run({"EMPTY.TXT"}, snap.at("loaded") + "F10 \"x\" F3 \"y\"");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(snap["loaded"].row(6), "【" + full_width("EMPTY.TXT") + opened);
    EXPECT_EQ(m.read("EMPTY.TXT"), "x");
}

// A new document named with a missing folder is saved under its base name
// in the current directory; an existing file keeps its whole path.
TEST(LoadSave, WhereTheDocumentIsSaved) {
    {
        Machine m;
        Snaps snap(m);
        RunResult r = m.run({"c:\\nosuchdir\\new.txt"}, snap.at("new") + "F10 \"hi\" F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(snap["new"].row(6), "【" + full_width("new.txt") + created);
        EXPECT_EQ(m.read("new.txt"), "hi");
    }
    {
        Machine m;
        m.write("c:\\docs\\memo.txt", "abc");
        RunResult r = m.run({"c:\\docs\\memo.txt"}, "F10 \"X\" F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(m.read("c:\\docs\\memo.txt"), "Xabc");
        EXPECT_FALSE(m.exists("memo.txt"));
    }
}

TEST(LoadSave, FileOfSixteenThousandBytesLoadsWhole) {
    Machine m;
    std::string text;
    while (text.size() < 16000) text += sjis("漢字ABC\r\n");
    text.resize(16000);
    m.write("FULL.TXT", text);
    RunResult r = m.run({"FULL.TXT"}, "F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(m.read("FULL.TXT"), text);
}

// A longer file would be cut short by the next save: it is refused, with the
// display back in text mode for the message, and left as it is.
TEST(LoadSave, FileLongerThanTheLimitIsRefused) {
    Machine m;
    std::string text(16001, 'a');
    m.write("BIG.TXT", text);
    RunResult r = m.run({"BIG.TXT"}, "F3");
    EXPECT_EQ(r.out, "File Too Large !\n");
    EXPECT_EQ(r.err, "mibr: BIG.TXT is 16,001 bytes as Shift-JIS with CR LF; a document holds at most 16,000\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(last_mode_is_text(r));
    EXPECT_EQ(m.read("BIG.TXT"), text);
}

// A read-only file refuses the save: the message, the document marked as
// modified, and the next save goes to the backup name.
TEST(LoadSave, ReadOnlyFileThenBackupName) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", sample());
    make_read_only(m, "MEMO.TXT");
    RunResult r = m.run({"MEMO.TXT"}, "F2 \"y\"" + snap.at("failed") + "F3" + snap.at("asked") + "\"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["failed"].row(6), write_error);
    EXPECT_EQ(snap["asked"].row(6), quit_question);
    EXPECT_EQ(m.read("MEMO.TXT"), sample());
    EXPECT_EQ(m.read("#backup#.$$$"), sample());
}

TEST(LoadSave, BackupNameFailingToo) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", "old");
    m.write("#backup#.$$$", "older");
    make_read_only(m, "MEMO.TXT");
    make_read_only(m, "#backup#.$$$");
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"z\" F3 \"y\"" + snap.at("first") + "F3 \"y\"" + snap.at("second") +
                                          "F3 \"n\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["first"].row(6), write_error);
    EXPECT_EQ(snap["second"].row(6), write_error);
    EXPECT_EQ(m.read("MEMO.TXT"), "old");
    EXPECT_EQ(m.read("#backup#.$$$"), "older");
    EXPECT_EQ(listing(m.cwd()), "#backup#.$$$\nMEMO.TXT\n");
}

// A full disk: the save fails without touching the file it was to replace,
// and the document goes to the backup name in the current directory.
TEST(LoadSave, FullDiskKeepsThePreviousFile) {
    Machine m;
    Snaps snap(m);
    std::string disk = m.root() + "/e";
    std::filesystem::create_directories(disk);
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    std::string old_text = sjis("元の文書\r\n") + std::string(3000, 'o');
    m.write("e:\\MEMO.TXT", old_text);
    m.write("e:\\FILLER", std::string(12288, 'f'));
    RunResult r = m.run({"e:\\MEMO.TXT"}, "F10 \"X\" F2 \"y\"" + snap.at("failed") + "F3 \"y\"");
    std::string after = m.read("e:\\MEMO.TXT");
    std::string entries = listing(disk);
    umount(disk.c_str());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["failed"].row(6), write_error);
    EXPECT_EQ(after, old_text);
    EXPECT_EQ(entries, "FILLER\nMEMO.TXT\n");
    EXPECT_EQ(m.read("#backup#.$$$"), "X" + old_text);
}

}  // namespace
