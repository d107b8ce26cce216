// A new document named with a folder that exists is saved in that folder,
// under the name as typed, and is that folder's file from then on; only a
// folder that does not exist sends it to its base name in the current
// directory.  A file of the same name in the current directory is never
// touched by the first kind; the second kind, started again, finds the
// file it saved there and, as a new document, does not write over it.
#include "saving_e2e/saving_support.h"

namespace {

using namespace saving;

const std::string new_status(const std::string& base) {
    return "【" + full_width(base) + "】新規ファイル∥学ＯＦＦ";
}
const std::string loaded_status(const std::string& base) { return "【" + full_width(base) + opened; }

struct FolderCase {
    const char* what;
    std::string arg;
    std::vector<std::string> folders;   // DOS paths made before the run
    std::string saved_as;               // DOS path (or plain name in the current directory)
};

TEST(NewDocumentFolder, SavedWhereItWasNamed) {
    const std::vector<FolderCase> cases = {
        {"a drive and a folder", "c:\\docs\\memo.txt", {"c:\\docs"}, "c:\\docs\\memo.txt"},
        {"a folder named in other case", "C:\\DOCS\\memo.txt", {"c:\\docs"}, "c:\\docs\\memo.txt"},
        {"a folder of the current directory", "docs\\memo.txt", {"docs"}, "docs\\memo.txt"},
        {"a drive's own folder", "c:\\memo.txt", {}, "c:\\memo.txt"},
        {"a drive alone", "c:memo.txt", {}, "c:\\memo.txt"},
        {"a folder that does not exist", "c:\\nosuchdir\\memo.txt", {}, "memo.txt"},
        {"a folder part that is a file", "c:\\dic\\jisyo.dic\\memo.txt", {}, "memo.txt"},
    };
    for (const FolderCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        for (const std::string& f : c.folders) std::filesystem::create_directories(m.host(f));
        // A file of the same base name in the current directory: only the
        // last cases are meant to write there.
        const bool to_cwd = c.saved_as == "memo.txt";
        if (!to_cwd) m.write("MEMO.TXT", "precious\r\n");
        const std::string snap_new = m.root() + "/new.pbm";
        RunResult r = m.run({c.arg}, "snap:" + snap_new + " F10 \"first\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(Screen::load(snap_new).row(6), new_status("memo.txt"));
        EXPECT_EQ(m.read(c.saved_as), "first");
        if (!to_cwd) {
            EXPECT_EQ(m.read("MEMO.TXT"), "precious\r\n");
            EXPECT_EQ(listing(m.cwd()), c.saved_as == "docs\\memo.txt" ? "MEMO.TXT\ndocs\n" : "MEMO.TXT\n");
        }

        // Opened again by the same name: the file saved, not a new one;
        // or, through a missing folder, a new document again, whose save
        // fails and goes to the backup rather than over the first one.
        const std::string snap_again = m.root() + "/again.pbm";
        const std::string snap_failed = m.root() + "/failed.pbm";
        r = m.run({c.arg}, "snap:" + snap_again + " F10 \"again \" F2 \"y\" snap:" + snap_failed + " F3" +
                               (to_cwd ? " \"y\"" : ""));
        EXPECT_EQ(r.status, 0) << r.describe();
        if (!to_cwd) {
            EXPECT_EQ(Screen::load(snap_again).row(6), loaded_status("memo.txt"));
            EXPECT_EQ(m.read(c.saved_as), "again first");
            EXPECT_EQ(m.read("MEMO.TXT"), "precious\r\n");
        } else {
            EXPECT_EQ(Screen::load(snap_again).row(6), new_status("memo.txt"));
            EXPECT_EQ(Screen::load(snap_failed).row(6), write_error);
            EXPECT_EQ(m.read("memo.txt"), "first");
            EXPECT_EQ(m.read("#backup#.$$$"), "again ");
        }
    }
}

}  // namespace
