// The backup that takes a document after a failed save may be read by no
// more people than the document itself: it gets the document's permissions
// (and write for its owner, so that later saves can go there too), an old
// backup loses what the document does not allow, and the backup of a new
// document gets what the umask gives a new file.
#include "saving_e2e/saving_support.h"

#include <sys/stat.h>

namespace {

using namespace saving;

std::string old_text_for_backup() { return sjis("秘密のメモ\r\n"); }

mode_t mode_of(const std::string& host_path) {
    struct stat st;
    return stat(host_path.c_str(), &st) == 0 ? st.st_mode & 07777 : 07777;
}

// Sets the umask for the runs of a test and puts the old one back.
class Umask {
public:
    explicit Umask(mode_t mask) : old_(::umask(mask)) {}
    ~Umask() { ::umask(old_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t old_;
};

struct BackupCase {
    const char* what;
    mode_t document;      // read-only, so that its own save fails
    int old_backup;       // the mode of a backup already there, -1 for none
    mode_t backup;        // the backup's mode after the run
};

TEST(BackupPermissions, NeverWiderThanTheDocument) {
    Umask mask(022);
    const std::vector<BackupCase> cases = {
        {"a private document", 0400, -1, 0600},
        {"a document its group may read", 0440, -1, 0640},
        {"a document everybody may read", 0444, -1, 0644},
        {"an old backup everybody may write", 0400, 0666, 0600},
        {"an old backup narrower than the document", 0444, 0600, 0600},
    };
    for (const BackupCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("MEMO.TXT", old_text_for_backup());
        ::chmod(m.host("MEMO.TXT").c_str(), c.document);
        if (c.old_backup >= 0) {
            m.write("#backup#.$$$", "an older backup");
            ::chmod(m.host("#backup#.$$$").c_str(), static_cast<mode_t>(c.old_backup));
        }
        const std::string snap_first = m.root() + "/first.pbm";
        RunResult r = m.run({"MEMO.TXT"}, "F10 \"X\" F2 \"y\" snap:" + snap_first + " F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(Screen::load(snap_first).row(6), write_error);
        EXPECT_EQ(m.read("#backup#.$$$"), "X" + old_text_for_backup());
        EXPECT_EQ(mode_of(m.host("#backup#.$$$")), c.backup);
        EXPECT_EQ(mode_of(m.host("MEMO.TXT")), c.document);
        EXPECT_EQ(m.read("MEMO.TXT"), old_text_for_backup());
        EXPECT_EQ(listing(m.cwd()), "#backup#.$$$\nMEMO.TXT\n");
    }
}

// A new document whose save fails (its name has become a folder meanwhile)
// goes to a backup with the umask's permissions.
TEST(BackupPermissions, NewDocumentTakesTheUmask) {
    for (mode_t umask_bits : {mode_t{022}, mode_t{077}, mode_t{027}}) {
        SCOPED_TRACE(umask_bits);
        Umask mask(umask_bits);
        Machine m;
        std::filesystem::create_directories(m.host("c:\\docs"));
        SnapGate gate(m.root() + "/taken.fifo",
                      [&] { std::filesystem::create_directory(m.root() + "/c/docs/new.txt"); });
        ASSERT_TRUE(gate.ready());
        RunResult r = m.run({"c:\\docs\\new.txt"}, "F10 \"abc\"" + gate.token() + "F2 \"y\" F2 \"y\" F3");
        gate.finish();
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_TRUE(gate.reached());
        EXPECT_EQ(m.read("#backup#.$$$"), "abc");
        EXPECT_EQ(mode_of(m.host("#backup#.$$$")), 0666 & ~umask_bits);
    }
}

}  // namespace
