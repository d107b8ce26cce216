// dos_replace_file: the new content in place, or the old file untouched.
#include "platform_fixture.h"

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

#include "platform/platform.h"

namespace {

using ReplaceFile = PlatformFolder;

// Files of the folder other than the ones named, such as a left-over
// temporary file.
int other_entries(const std::string& folder, const std::string& except) {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (e.path().filename() != except) ++n;
    return n;
}

TEST_F(ReplaceFile, WritesANewFileAndReplacesAnOldOne) {
    std::string text = "first";
    ASSERT_EQ(dos_replace_file("MEMO.TXT", text.data(), text.size()), 0);
    EXPECT_EQ(get(work() + "/MEMO.TXT"), "first");
    text = "second, longer";
    // The name is matched without regard to case, and the file keeps the spelling it has on disk,
    // so no second file appears.
    ASSERT_EQ(dos_replace_file("memo.txt", text.data(), text.size()), 0);
    EXPECT_EQ(get(work() + "/MEMO.TXT"), "second, longer");
    EXPECT_FALSE(exists(work() + "/memo.txt"));
    // A null pointer is accepted with length 0 and leaves an empty file.
    ASSERT_EQ(dos_replace_file("MEMO.TXT", nullptr, 0), 0);
    EXPECT_EQ(get(work() + "/MEMO.TXT"), "");
    EXPECT_EQ(other_entries(work(), "MEMO.TXT"), 0);
}

TEST_F(ReplaceFile, KeepsThePermissionsOfTheOldFile) {
    put(work() + "/memo.txt", "old");
    chmod((work() + "/memo.txt").c_str(), 0640);
    ASSERT_EQ(dos_replace_file("memo.txt", "new", 3), 0);
    struct stat st;
    ASSERT_EQ(stat((work() + "/memo.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(ReplaceFile, RefusesReadOnlyFilesAndFolders) {
    put(work() + "/locked.txt", "keep");
    // The folder stays writable, and a rename over the file would need no more than that, so the
    // refusal has to come from the file's own mode.
    chmod((work() + "/locked.txt").c_str(), 0444);
    EXPECT_EQ(dos_replace_file("LOCKED.TXT", "new", 3), -1);
    EXPECT_EQ(get(work() + "/locked.txt"), "keep");
    std::filesystem::create_directories(work() + "/folder");
    EXPECT_EQ(dos_replace_file("folder", "new", 3), -1);
    EXPECT_TRUE(std::filesystem::is_directory(work() + "/folder"));
    EXPECT_EQ(dos_replace_file("nofolder\\memo.txt", "new", 3), -1);
    EXPECT_EQ(other_entries(work(), "locked.txt"), 1);  // the folder, no temporary file
}

// A full disk: a tiny tmpfs holds the old file and has no room for the new.
TEST_F(ReplaceFile, AFullDiskLeavesTheOldFileIntact) {
    // The folder e under the machine root is what DOS paths reach as drive e:.
    std::string disk = root() + "/e";
    std::filesystem::create_directories(disk);
    // Mounting needs privileges that an ordinary user lacks, hence the skip.
    if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    // The old 20000 bytes fit into 64k (65536 bytes), while the new 100000 would not fit even on
    // an empty disk.
    std::string old_text(20000, 'o');
    put(disk + "/memo.txt", old_text);
    std::string new_text(100000, 'n');
    int result = dos_replace_file("e:\\MEMO.TXT", new_text.data(), new_text.size());
    // The file and folder are looked at while the disk is mounted, as its contents vanish with it.
    // The checks wait until after umount, so the mount is gone before the fixture removes the
    // scratch folder.
    std::string after = get(disk + "/memo.txt");
    int left_over = other_entries(disk, "memo.txt");
    umount(disk.c_str());
    EXPECT_EQ(result, -1);
    EXPECT_EQ(after, old_text);
    EXPECT_EQ(left_over, 0);
}

}  // namespace
