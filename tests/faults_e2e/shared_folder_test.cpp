// Two users in a folder that everyone may write to, sticky like the
// system's temporary folder: what one of them plants there under the names
// the editor uses never costs the other a byte.  A journal forged with a
// valid head is not put back, links named like journals do not block the
// document, a backup name made a link (to a file of the victim's, or to a
// name in the victim's home not taken yet) or taken by the other user is
// not written, and a document name made a link is not followed.  Each case
// runs with the kernel's fs.protected_symlinks at 0 and at 1, since mibr
// follows links itself; the setting is put back afterwards.
#include "faults_e2e/faults_support.h"
#include "platform/files/replace_parts.h"

#include <fstream>
#include <sstream>

namespace {

using namespace faults;

constexpr const char* protected_symlinks = "/proc/sys/fs/protected_symlinks";

// Sets fs.protected_symlinks for the life of this object, and puts the
// value found back however the test ends.
class SymlinkProtection {
public:
    explicit SymlinkProtection(const std::string& value) {
        std::ifstream f(protected_symlinks);
        std::getline(f, before_);
        set_ = !before_.empty() && write(value);
    }
    ~SymlinkProtection() {
        if (set_) write(before_);
    }
    SymlinkProtection(const SymlinkProtection&) = delete;
    SymlinkProtection& operator=(const SymlinkProtection&) = delete;
    bool set() const { return set_; }

private:
    static bool write(const std::string& value) {
        std::ofstream f(protected_symlinks);
        f << value << "\n";
        f.flush();
        return f.good();
    }
    std::string before_;
    bool set_ = false;
};

constexpr uid_t victim_uid = 2101;
constexpr uid_t other_uid = 2102;
const Identity victim = {victim_uid, victim_uid, {}};

// The machine, the victim's; a sticky folder "tmp" of root's that anyone
// may write to, where the victim's document MEMO.TXT stands; and the
// victim's home, which no one else may enter, with a file in it.
struct SharedFolder {
    Machine m;
    std::string shared, home, secret;
    SharedFolder() {
        hand_machine_to(m, victim_uid, victim_uid);
        shared = m.cwd() + "/tmp";
        home = m.cwd() + "/home";
        secret = home + "/secret.txt";
        std::filesystem::create_directory(shared);
        ::chmod(shared.c_str(), 01777);
        std::filesystem::create_directory(home);
        ::chmod(home.c_str(), 0700);
        std::ofstream(secret) << "the victim's own\n";
        (void)!::lchown(home.c_str(), victim_uid, victim_uid);
        (void)!::lchown(secret.c_str(), victim_uid, victim_uid);
    }
    // A file the victim owns in the shared folder.
    void victims(const std::string& name, const std::string& bytes, mode_t mode) {
        const std::string path = shared + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        ::chmod(path.c_str(), mode);
        (void)!::lchown(path.c_str(), victim_uid, victim_uid);
    }
    // What the other user puts there: a file, or a link when to is given.
    void planted(const std::string& name, const std::string& bytes, const std::string& to = "") {
        const std::string path = shared + "/" + name;
        if (to.empty()) {
            std::ofstream(path, std::ios::binary) << bytes;
            ::chmod(path.c_str(), 0644);
        } else {
            ASSERT_EQ(::symlink(to.c_str(), path.c_str()), 0);
        }
        (void)!::lchown(path.c_str(), other_uid, other_uid);
    }
    std::string read(const std::string& path) const {
        std::ifstream f(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }
    UserRun run(const std::string& keys) { return run_as(m, victim, {"tmp/MEMO.TXT"}, keys); }
};

#define FOR_EACH_PROTECTION(...)                                                                    \
    do {                                                                                            \
        if (geteuid() != 0) GTEST_SKIP() << "needs root to be two users and to set " << protected_symlinks; \
        for (const char* value : {"0", "1"}) {                                                      \
            SCOPED_TRACE(std::string("fs.protected_symlinks = ") + value);                          \
            SymlinkProtection setting(value);                                                       \
            if (!setting.set()) GTEST_SKIP() << "cannot set " << protected_symlinks << " here";       \
            __VA_ARGS__;                                                                                 \
        }                                                                                           \
    } while (0)

TEST(SharedFolder, AForgedJournalIsNotPutBack) {
    FOR_EACH_PROTECTION({
        SharedFolder f;
        f.victims("MEMO.TXT", "mine\r\n", 0644);
        struct stat st;
        ASSERT_EQ(::stat((f.shared + "/MEMO.TXT").c_str(), &st), 0);
        // A head as valid as a real journal's: the name, the inode anyone
        // can stat, the length and the checksums.
        const std::string forged = "forged\r\n";
        f.planted("MEMO.TXT.mibr-old-Ab12Cd",
                  journal_bytes(f.shared + "/MEMO.TXT", st, forged, "mine\r\n", 6));
        UserRun r = f.run("F3");
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(f.read(f.shared + "/MEMO.TXT"), "mine\r\n");
        EXPECT_NE(r.describe.find("is named like a copy that a save of MEMO.TXT keeps, but is not one"),
                  std::string::npos)
            << r.describe;
        EXPECT_EQ(listing(f.shared), "MEMO.TXT\nMEMO.TXT.mibr-old-Ab12Cd\n");
        // Nor does a save take it away or trust it.
        r = f.run("F10 \"x\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(f.read(f.shared + "/MEMO.TXT"), "xmine\r\n");
        r = f.run("F3");
        EXPECT_EQ(f.read(f.shared + "/MEMO.TXT"), "xmine\r\n");
        EXPECT_EQ(listing(f.shared), "MEMO.TXT\nMEMO.TXT.mibr-old-Ab12Cd\n");
    });
}

TEST(SharedFolder, LinksNamedLikeJournalsDoNotBlockTheDocument) {
    FOR_EACH_PROTECTION({
        SharedFolder f;
        f.victims("MEMO.TXT", "mine\r\n", 0644);
        // One the victim cannot follow, one that goes round, one to the
        // victim's own file.
        f.planted("MEMO.TXT.mibr-old-Aa11Aa", "", "/root/.mibr-none/x");
        f.planted("MEMO.TXT.mibr-old-Bb22Bb", "", "MEMO.TXT.mibr-old-Bb22Bb");
        f.planted("MEMO.TXT.mibr-old-Cc33Cc", "", f.secret);
        f.planted("MEMO.TXT.mibr-new-Dd44Dd", "", f.secret);
        UserRun r = f.run("F10 \"x\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(f.read(f.shared + "/MEMO.TXT"), "xmine\r\n");
        EXPECT_EQ(f.read(f.secret), "the victim's own\n");
        EXPECT_EQ(listing(f.shared),
                  "MEMO.TXT\nMEMO.TXT.mibr-new-Dd44Dd\nMEMO.TXT.mibr-old-Aa11Aa\nMEMO.TXT.mibr-old-Bb22Bb\n"
                  "MEMO.TXT.mibr-old-Cc33Cc\n");
    });
}

TEST(SharedFolder, TheBackupIsNeverWrittenThroughALinkNorOverAnotherUsersFile) {
    struct Plant {
        const char* what;
        std::string bytes, to;   // a link when to is given
    };
    FOR_EACH_PROTECTION({
        SharedFolder f;
        const std::vector<Plant> plants = {
            {"a link to a file of the victim's", "", f.secret},
            {"a link to a name in the victim's home not taken yet", "", f.home + "/NEW.TXT"},
            {"the other user's own file", "theirs\n", ""},
        };
        for (const Plant& p : plants) {
            SCOPED_TRACE(p.what);
            SharedFolder g;
            // Read-only: the first save fails, and the next goes to the
            // backup name.
            g.victims("MEMO.TXT", "mine\r\n", 0444);
            std::string to = p.to;
            if (to == f.secret) to = g.secret;
            if (to == f.home + "/NEW.TXT") to = g.home + "/NEW.TXT";
            g.planted("#backup#.$$$", p.bytes, to);
            const std::string failed = g.m.root() + "/failed.pbm";
            UserRun r = g.run("F10 \"x\" F2 \"y\" F2 \"y\" snap:" + failed + " F3 \"n\"");
            EXPECT_EQ(r.status, 0) << r.describe;
            EXPECT_EQ(Screen::load(failed).row(6), write_error);
            EXPECT_EQ(g.read(g.secret), "the victim's own\n");
            EXPECT_FALSE(std::filesystem::exists(g.home + "/NEW.TXT"));
            const std::string backup = g.shared + "/#backup#.$$$";
            if (to.empty()) {
                EXPECT_EQ(g.read(backup), p.bytes);
            } else {
                std::error_code ec;
                EXPECT_EQ(std::filesystem::read_symlink(backup, ec).string(), to);
            }
            EXPECT_EQ(g.read(g.shared + "/MEMO.TXT"), "mine\r\n");
            EXPECT_EQ(listing(g.shared), "#backup#.$$$\nMEMO.TXT\n");
        }
    });
}

TEST(SharedFolder, APlantedDocumentLinkIsNotFollowed) {
    FOR_EACH_PROTECTION({
        for (bool existing : {true, false}) {
            SCOPED_TRACE(existing ? "to a file of the victim's" : "to a name in the victim's home not taken yet");
            SharedFolder f;
            const std::string to = existing ? f.secret : f.home + "/NEW.TXT";
            f.planted("MEMO.TXT", "", to);
            UserRun r = f.run("F10 \"x\" F2 \"y\" F3");
            EXPECT_EQ(r.status, 1) << r.describe;
            EXPECT_NE(r.describe.find("its symbolic link is not followed"), std::string::npos) << r.describe;
            EXPECT_EQ(f.read(f.secret), "the victim's own\n");
            EXPECT_FALSE(std::filesystem::exists(f.home + "/NEW.TXT"));
            EXPECT_EQ(listing(f.shared), "MEMO.TXT\n");
        }
        // A link of the victim's own there is followed as ever.
        SharedFolder f;
        ASSERT_EQ(::symlink(f.secret.c_str(), (f.shared + "/MEMO.TXT").c_str()), 0);
        (void)!::lchown((f.shared + "/MEMO.TXT").c_str(), victim_uid, victim_uid);
        UserRun r = f.run("F10 \"x\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(f.read(f.secret), "xthe victim's own\n");
        EXPECT_TRUE(std::filesystem::is_symlink(f.shared + "/MEMO.TXT"));
    });
}

// The other user takes every name a kept text beside the document could
// have (MEMO.TXT.mibr-save, -2 ... -99): the victim's hang-up keeps the
// text all the same, in the victim's own private folder, and says where.
// In another user's sticky folder the kept text never goes beside the
// document, flooded or not.
TEST(SharedFolder, AFloodedFolderCannotMakeAHangUpKeepNothing) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to be two users";
    const int rounds = audit_size(1, 50);
    int failures = 0;
    for (int round = 0; round < rounds; ++round)
        for (bool flooded : {true, false}) {
            SCOPED_TRACE(flooded ? "every name taken" : "no name taken");
            SharedFolder f;
            f.victims("MEMO.TXT", "mine\r\n", 0644);
            if (flooded) {
                f.planted("MEMO.TXT.mibr-save", "taken");
                for (int k = 2; k < 100; ++k) f.planted("MEMO.TXT.mibr-save-" + std::to_string(k), "taken");
            }
            const std::string before = listing(f.shared);
            UserRun r = end_with_signal(f.m, {"tmp/MEMO.TXT"}, "F10 \"abc\"", SIGHUP, &victim);
            const std::string folder = machine_base(f.m) + "/state/mibr/kept";
            std::string kept;
            std::error_code ec;
            for (const auto& e : std::filesystem::directory_iterator(folder, ec)) kept = e.path().string();
            struct stat st = {};
            bool ok = !kept.empty() && f.read(kept) == "abcmine\r\n" && ::stat(kept.c_str(), &st) == 0 &&
                      st.st_uid == victim_uid && (st.st_mode & 0777) == 0600 && listing(f.shared) == before &&
                      r.describe.find("mibr: the unsaved text is kept in " + kept) != std::string::npos;
            EXPECT_FALSE(kept.empty()) << r.describe;
            EXPECT_EQ(f.read(kept), "abcmine\r\n");
            EXPECT_EQ(st.st_uid, victim_uid);
            EXPECT_EQ(st.st_mode & 0777, 0600u);
            EXPECT_EQ(listing(f.shared), before);
            EXPECT_NE(r.describe.find("mibr: the unsaved text is kept in " + kept), std::string::npos) << r.describe;
            failures += ok ? 0 : 1;
        }
    audit_count("a flooded folder, as another user (setpriv, a sticky shared folder)", 2 * rounds, failures);
}

// The other user's link, named as the victim's document, to a file of the
// victim's: refused before anything opens what it leads to (the check of
// the document's encoding included), whatever the kernel's protection.
TEST(SharedFolder, AnotherUsersLinkIsRefusedBeforeItsTargetIsOpened) {
    if (!std::filesystem::exists("/usr/bin/strace")) GTEST_SKIP() << "strace is not installed";
    FOR_EACH_PROTECTION({
        SharedFolder f;
        f.planted("MEMO.TXT", "", f.secret);
        const std::string keys = machine_base(f.m) + "/f3.keys";
        std::ofstream(keys) << "F3";
        (void)!::chown(keys.c_str(), victim_uid, victim_uid);
        const std::string trace = machine_base(f.m) + "/opens.trace";
        UserRun r = run_as(f.m, victim,
                           {"MIBR_FRONTEND=script", "MIBR_KEYS=" + keys, "strace", "-f", "-qq", "-e",
                            "trace=open,openat,openat2", "-o", trace, MIBR_BINARY, "tmp/MEMO.TXT"},
                           "", "/usr/bin/env");
        EXPECT_NE(r.describe.find("its symbolic link is not followed"), std::string::npos) << r.describe;
        // Every open of the document's name failed (a link is not
        // followed with O_NOFOLLOW), and none named the file it leads to.
        const std::string opens = f.read(trace);
        EXPECT_NE(opens.find("open"), std::string::npos) << "no trace: " << r.describe;
        EXPECT_EQ(opens.find("secret.txt"), std::string::npos) << opens;
        std::istringstream lines(opens);
        for (std::string line; std::getline(lines, line);) {
            if (line.find("MEMO.TXT\"") == std::string::npos) continue;
            size_t result = line.rfind(" = ");
            EXPECT_TRUE(result != std::string::npos && line.compare(result, 4, " = -") == 0) << line;
        }
        EXPECT_EQ(f.read(f.secret), "the victim's own\n");
    });
}

}  // namespace
