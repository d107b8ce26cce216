// A save changes a file's content and nothing else about it: owner, group,
// mode and hard links stay, a symbolic link is written through, and no
// temporary file is left, whether root saves or a user who may write the
// file only as a member of its group.
#include "saving_e2e/saving_support.h"

namespace {

using namespace saving;

const std::string keys = "F10 \"new\" F2 \"y\" F3";
const std::string old_text = "old text\r\n";

const Saver savers[] = {Saver::root, Saver::member};

struct OwnerCase {
    const char* what;
    uid_t uid;
    gid_t gid;
    mode_t mode;
};

TEST(FileIdentity, OwnerGroupAndModeStay) {
    REQUIRE_ROOT();
    const std::vector<OwnerCase> cases = {
        {"someone else's file, writable by the group", owner_uid, shared_gid, 0660},
        {"the saver's own file in the shared group", member_uid, shared_gid, 0640},
        {"the saver's own file in a group it is not in", member_uid, 4000, 0664},
        {"someone else's file, writable by everybody", owner_uid, 4000, 0606},
    };
    for (Saver s : savers)
        for (const OwnerCase& c : cases) {
            SCOPED_TRACE(std::string(name_of(s)) + ": " + c.what);
            Machine m;
            prepare(m, s);
            const std::string doc = m.host("MEMO.TXT");
            m.write("MEMO.TXT", old_text);
            set_identity(doc, c.uid, c.gid, c.mode);
            set_identity(m.cwd(), owner_uid, shared_gid, 0770);
            const std::string before = identity(doc);

            UserRun r = run_by(m, s, {"MEMO.TXT"}, keys);
            EXPECT_EQ(r.status, 0) << r.describe;
            EXPECT_EQ(m.read("MEMO.TXT"), "new" + old_text);
            EXPECT_EQ(identity(doc), before);
            EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");
        }
}

TEST(FileIdentity, EveryHardLinkSeesTheSave) {
    REQUIRE_ROOT();
    for (Saver s : savers) {
        SCOPED_TRACE(name_of(s));
        Machine m;
        prepare(m, s);
        m.write("MEMO.TXT", old_text);
        m.write("c:\\docs\\keep.txt", "");
        const std::string doc = m.host("MEMO.TXT");
        const std::string second = m.host("c:\\docs\\keep.txt");
        std::filesystem::remove(second);
        ASSERT_EQ(::link(doc.c_str(), second.c_str()), 0);
        set_identity(doc, owner_uid, shared_gid, 0660);
        set_identity(m.cwd(), owner_uid, shared_gid, 0770);
        const std::string before = identity(doc);
        ASSERT_EQ(before, std::to_string(owner_uid) + ":" + std::to_string(shared_gid) + " 0660 links=2");

        UserRun r = run_by(m, s, {"MEMO.TXT"}, keys);
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(m.read("MEMO.TXT"), "new" + old_text);
        EXPECT_EQ(m.read("c:\\docs\\keep.txt"), "new" + old_text);
        EXPECT_EQ(identity(doc), before);
        EXPECT_TRUE(std::filesystem::equivalent(doc, second));
        EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");
    }
}

struct LinkCase {
    const char* what;
    std::vector<std::string> links;   // MEMO.TXT -> links[0] -> links[1] ...; the last is the file
    bool file_exists;
};

// Paths are relative to the current directory unless they start with "@",
// which stands for the machine root (an absolute link).
TEST(FileIdentity, SymbolicLinksAreWrittenThrough) {
    REQUIRE_ROOT();
    const std::vector<LinkCase> cases = {
        {"a link to a file", {"store/memo.txt"}, true},
        {"a link to a file that does not exist yet", {"store/memo.txt"}, false},
        {"an absolute link to a file that does not exist yet", {"@/c/store/new.txt"}, false},
        {"a link to a link to a file that does not exist yet", {"store/hop", "memo.txt"}, false},
    };
    for (Saver s : savers)
        for (const LinkCase& c : cases) {
            SCOPED_TRACE(std::string(name_of(s)) + ": " + c.what);
            Machine m;
            std::filesystem::create_directories(m.cwd() + "/store");
            std::filesystem::create_directories(m.root() + "/c/store");
            prepare(m, s);
            auto resolve = [&](const std::string& p) {
                return p[0] == '@' ? m.root() + p.substr(1) : p;
            };
            // Each link's target is relative to the folder the link is in.
            std::string at = m.cwd() + "/MEMO.TXT";
            for (const std::string& hop : c.links) {
                std::string to = resolve(hop);
                ASSERT_EQ(::symlink(to.c_str(), at.c_str()), 0) << at;
                (void)!lchown(at.c_str(), s == Saver::member ? member_uid : 0, member_gid);
                at = to[0] == '/' ? to : std::filesystem::path(at).parent_path().string() + "/" + to;
            }
            const std::string file = at;
            if (c.file_exists) {
                std::FILE* f = std::fopen(file.c_str(), "wb");
                std::fputs(old_text.c_str(), f);
                std::fclose(f);
                set_identity(file, owner_uid, shared_gid, 0660);
            }
            const std::string before = c.file_exists ? identity(file) : "";
            const std::string first_link = std::filesystem::read_symlink(m.cwd() + "/MEMO.TXT").string();

            UserRun r = run_by(m, s, {"MEMO.TXT"}, keys);
            EXPECT_EQ(r.status, 0) << r.describe;
            std::error_code ec;
            EXPECT_EQ(std::filesystem::read_symlink(m.cwd() + "/MEMO.TXT", ec).string(), first_link);
            EXPECT_EQ(m.read("MEMO.TXT"), c.file_exists ? "new" + old_text : "new");
            if (c.file_exists) {
                EXPECT_EQ(identity(file), before);
            }
            EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\nstore\n");
        }
}

// A file that must be rewritten in place on a disk too full for its new
// content: the copy of the old content brings it back, and goes again.
TEST(FileIdentity, InPlaceRewriteOnAFullDiskKeepsTheOldContent) {
    REQUIRE_ROOT();
    struct DiskCase {
        const char* what;
        size_t filler;   // bytes taken on the 4-page disk besides the document's page
    };
    const std::vector<DiskCase> cases = {
        {"room for the copy, not for the longer content", 8192},
        {"no room even for the copy", 12288},
    };
    for (const DiskCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        prepare(m, Saver::member);
        TinyDisk disk(m.cwd(), "size=16k,mode=0770,uid=2000,gid=3000");
        if (!disk.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here (" << disk.why() << ")";
        const std::string previous(4096, 'o');   // one page; the new content needs two
        m.write("MEMO.TXT", previous);
        m.write("FILLER", std::string(c.filler, 'f'));
        set_identity(m.host("MEMO.TXT"), owner_uid, shared_gid, 0660);
        set_identity(m.host("FILLER"), owner_uid, shared_gid, 0600);
        const std::string before = identity(m.host("MEMO.TXT"));
        const std::string snap_failed = m.root() + "/failed.pbm";

        UserRun r = run_by(m, Saver::member, {"MEMO.TXT"},
                           "F10 \"X\" F2 \"y\" snap:" + snap_failed + " F3 \"n\"");
        EXPECT_EQ(r.status, 0) << r.describe;
        EXPECT_EQ(Screen::load(snap_failed).row(6), write_error);
        EXPECT_EQ(m.read("MEMO.TXT"), previous);
        EXPECT_EQ(identity(m.host("MEMO.TXT")), before);
        EXPECT_EQ(listing(m.cwd()), "FILLER\nMEMO.TXT\n");
    }
}

}  // namespace
