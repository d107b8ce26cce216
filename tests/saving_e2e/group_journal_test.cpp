// A member of the document's group saved it in place and was cut off: the
// journal beside it is the member's.  The owner's start does not put back
// a file of another user's (it could be forged), but leaves it alone; the
// owner's save then clears it away, so that the member's next start does
// not put the old version back over the owner's save.
#include "platform/files/replace_parts.h"
#include "saving_e2e/saving_support.h"

#include <fstream>

namespace {

using namespace saving;

const Identity owner = {owner_uid, shared_gid, {shared_gid}};

TEST(GroupJournal, TheOwnersSaveClearsAMembersJournalAway) {
    REQUIRE_ROOT();
    Machine m;
    hand_machine_to(m, owner_uid, shared_gid);
    m.write("MEMO.TXT", "torn");
    const std::string doc = m.host("MEMO.TXT");
    set_identity(doc, owner_uid, shared_gid, 0664);
    std::filesystem::create_directories(m.host("c:\\docs"));
    ASSERT_EQ(::link(doc.c_str(), (m.host("c:\\docs") + "/keep.txt").c_str()), 0);
    set_identity(m.host("c:\\docs"), owner_uid, shared_gid, 0775);
    // The group shares the folders, and the runs' own files.
    ::chmod(m.cwd().c_str(), 0775);
    ::chmod(machine_base(m).c_str(), 0770);
    ::chmod(m.host("c:\\dic\\jisyo.dic").c_str(), 0664);
    struct stat st;
    ASSERT_EQ(::stat(doc.c_str(), &st), 0);
    const std::string journal = doc + ".mibr-old-Ab12Cd";
    std::ofstream(journal, std::ios::binary) << journal_bytes(doc, st, "old\r\n", "member's\r\n", 10);
    set_identity(journal, member_uid, shared_gid, 0660);

    UserRun r = run_as(m, owner, {"MEMO.TXT"}, "F10 \"x\" F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe;
    EXPECT_NE(r.describe.find("is named like a copy that a save of MEMO.TXT keeps, but is not one"), std::string::npos)
        << r.describe;
    EXPECT_EQ(m.read("MEMO.TXT"), "xtorn");
    EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n");

    // Each run as another user counts its files afresh: the owner's go.
    for (const auto& e : std::filesystem::directory_iterator(machine_base(m)))
        if (e.path().filename().string().rfind("run", 0) == 0) std::filesystem::remove(e.path());
    r = run_as(m, member, {"MEMO.TXT"}, "F3");
    EXPECT_EQ(r.status, 0) << r.describe;
    EXPECT_EQ(m.read("MEMO.TXT"), "xtorn");
    EXPECT_EQ(m.read("c:\\docs\\keep.txt"), "xtorn");
}

}  // namespace
