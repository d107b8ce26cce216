// Folders and files the user may not write to or read, as an ordinary user
// meets them: the temporary file of a save cannot be made in a read-only
// folder, so the save fails like a save onto a read-only file, and nothing
// on the disk changes.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

struct FolderCase {
    const char* what;
    std::string document;        // as named on the command line
    std::string locked_folder;   // made read-only: "" for the current directory
    bool backup_lands;           // the second save writes #backup#.$$$ in the current directory
};

TEST(ReadOnlyFolder, SaveFailsAndTheBackupGoesToTheCurrentDirectory) {
    const std::vector<FolderCase> cases = {
        {"the document's own folder", "c:\\docs\\memo.txt", "c:\\docs", true},
        {"the current directory, holding the document", "MEMO.TXT", "", false},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const std::string old_text = sjis("書けない場所\r\nline two");
        m.write(c.document, old_text);
        const std::string folder = c.locked_folder.empty() ? m.cwd() : m.host(c.locked_folder);
        const std::string before = listing(folder);
        const std::string snap_first = m.root() + "/first.pbm";
        const std::string snap_second = m.root() + "/second.pbm";
        ::chmod(folder.c_str(), 0555);
        UserRun r = run_as_ordinary_user(m, {c.document},
                                         "F10 \"Z\" F2 \"y\" snap:" + snap_first + " F2 \"y\" snap:" + snap_second +
                                             (c.backup_lands ? " F3" : " F3 \"n\""));
        ::chmod(folder.c_str(), 0755);
        EXPECT_EQ(r.status, 0) << r.describe;
        Screen first = Screen::load(snap_first), second = Screen::load(snap_second);
        EXPECT_EQ(first.row(6), write_error) << first.text();
        EXPECT_EQ(first.row(0), full_width("Z") + "書けない場所" + line_end_mark) << first.text();
        EXPECT_EQ(m.read(c.document), old_text);
        EXPECT_EQ(listing(folder), before);
        if (c.backup_lands) {
            // The backup save succeeded: the status row is cleared, and F3
            // quit without asking.
            EXPECT_EQ(second.row(6), "") << second.text();
            EXPECT_EQ(m.read("#backup#.$$$"), "Z" + old_text);
        } else {
            EXPECT_EQ(second.row(6), write_error) << second.text();
            EXPECT_FALSE(m.exists("#backup#.$$$"));
        }
    }
}

// A new document in a read-only current directory: no file appears, and the
// text stays on the screen.
TEST(ReadOnlyFolder, NewDocumentInAReadOnlyDirectory) {
    Machine m;
    const std::string snap_failed = m.root() + "/failed.pbm";
    ::chmod(m.cwd().c_str(), 0555);
    UserRun r = run_as_ordinary_user(m, {"NEW.TXT"}, "F10 \"abc\" F3 \"y\" snap:" + snap_failed + " F3 \"n\"");
    ::chmod(m.cwd().c_str(), 0755);
    EXPECT_EQ(r.status, 0) << r.describe;
    EXPECT_EQ(Screen::load(snap_failed).row(6), write_error);
    EXPECT_EQ(Screen::load(snap_failed).row(0), full_width("abc") + line_end_mark);
    EXPECT_EQ(listing(m.cwd()), "");
}

}  // namespace

namespace {

// Documents the user may not read: a file without read permission exists
// (its attributes can be read, as on DOS) but cannot be opened for the
// load, so the editor says so in text mode and ends with a failure; a file in a folder the user may not search cannot even be seen,
// so it is a new document of that folder, whose save fails and goes to the
// backup name in the current directory, and the hidden file stays as it
// was.
TEST(ReadOnlyFolder, DocumentsTheUserMayNotRead) {
    {
        Machine m;
        m.write("SECRET.TXT", "hidden");
        ::chmod(m.host("SECRET.TXT").c_str(), 0200);
        UserRun r = run_as_ordinary_user(m, {"SECRET.TXT"}, "F10 \"x\" F3 \"y\"");
        EXPECT_EQ(r.status, 1) << r.describe;
        EXPECT_NE(r.describe.find("stdout: [File Open Error !\n]"), std::string::npos) << r.describe;
        ::chmod(m.host("SECRET.TXT").c_str(), 0644);
        EXPECT_EQ(m.read("SECRET.TXT"), "hidden");
    }
    {
        // A folder the user may not search: whether the document is there
        // cannot be told, so it is not taken for a new one.
        Machine m;
        m.write("c:\\locked\\memo.txt", "hidden");
        ::chmod(m.host("c:\\locked").c_str(), 0600);
        UserRun r = run_as_ordinary_user(m, {"c:\\locked\\memo.txt"}, "F10 \"x\" F3 \"y\" F3 \"y\"");
        ::chmod(m.host("c:\\locked").c_str(), 0755);
        EXPECT_EQ(r.status, 1) << r.describe;
        EXPECT_NE(r.describe.find("stdout: [File Open Error !\n]"), std::string::npos) << r.describe;
        EXPECT_NE(r.describe.find("Permission denied"), std::string::npos) << r.describe;
        EXPECT_EQ(m.read("c:\\locked\\memo.txt"), "hidden");
        EXPECT_EQ(listing(m.host("c:\\locked")), "memo.txt\n");
        EXPECT_FALSE(m.exists("memo.txt"));
        EXPECT_FALSE(m.exists("#backup#.$$$"));
    }
}

}  // namespace
