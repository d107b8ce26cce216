// dos_save_file: a file is replaced only while it is what the program last
// read or wrote there; and what the start and the saves clear away of
// unfinished saves, and what they leave.
#include "platform_fixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>

#include "platform/platform.h"

namespace {

using SaveFile = PlatformFolder;

TEST_F(SaveFile, ReplacesOnlyTheFileItReadOrWrote) {
    const std::string doc = work() + "/memo.txt";
    struct Change {
        const char* what;
        std::function<void()> act;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"rewritten with as many bytes", [&] { put(doc, "OLD"); }},
        {"given another time only",
         [&] {
             struct timeval t[2] = {{1000, 0}, {1000, 0}};
             utimes(doc.c_str(), t);
         }},
        {"replaced by another file", [&] {
             put(doc + ".other", "old");
             rename((doc + ".other").c_str(), doc.c_str());
         }},
        {"removed", [&] { std::remove(doc.c_str()); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        test_reset_platform();
        put(doc, "old");
        ASSERT_EQ(read_dos("MEMO.TXT"), "old");
        c.act();
        const std::string before = exists(doc) ? get(doc) : "(none)";
        const bool unchanged = std::string(c.what) == "nothing";
        EXPECT_EQ(dos_save_file("MEMO.TXT", "new", 3), unchanged ? 0 : -1);
        EXPECT_EQ(exists(doc) ? get(doc) : "(none)", unchanged ? "new" : before);
        // Its own save is what it wrote last: the next save goes through.
        if (unchanged) {
            EXPECT_EQ(dos_save_file("MEMO.TXT", "newer", 5), 0);
        }
        EXPECT_EQ(dos_replace_file("MEMO.TXT", "copy", 4), 0) << "a replacement that may overwrite";
        EXPECT_EQ(read_dos("MEMO.TXT"), "copy");
        std::remove((work() + "/MEMO.TXT").c_str());
    }
}

TEST_F(SaveFile, ANewFileIsMadeOnlyWhereNoneIs) {
    EXPECT_EQ(dos_save_file("NEW.TXT", "mine", 4), 0);
    EXPECT_EQ(get(work() + "/NEW.TXT"), "mine");
    put(work() + "/OTHER.TXT", "theirs");
    EXPECT_EQ(dos_save_file("OTHER.TXT", "mine", 4), -1);
    EXPECT_EQ(get(work() + "/OTHER.TXT"), "theirs");
}

// A rename's temporary file that some save still holds locked stays; one
// that nobody holds goes, at the start as at a save.
TEST_F(SaveFile, LeftoversGoUnlessASaveHoldsThem) {
    const std::string doc = work() + "/memo.txt";
    for (int at_start = 0; at_start < 2; ++at_start) {
        SCOPED_TRACE(at_start ? "at the start" : "at a save");
        test_reset_platform();
        put(doc, "old");
        put(doc + ".mibr-new-Free01", "left by a killed save");
        put(doc + ".mibr-new-Held01", "a save under way");
        put(doc + ".mibr-new-toolong", "not such a name");
        put(doc + ".mibr-new-Abc", "not such a name");
        int held = open((doc + ".mibr-new-Held01").c_str(), O_RDONLY);
        ASSERT_GE(held, 0);
        ASSERT_EQ(flock(held, LOCK_EX), 0);
        if (at_start) {
            EXPECT_EQ(dos_prepare_document("MEMO.TXT"), 0);
        } else {
            ASSERT_EQ(read_dos("MEMO.TXT"), "old");
            EXPECT_EQ(dos_save_file("MEMO.TXT", "new", 3), 0);
        }
        close(held);
        EXPECT_FALSE(exists(doc + ".mibr-new-Free01"));
        EXPECT_TRUE(exists(doc + ".mibr-new-Held01"));
        EXPECT_TRUE(exists(doc + ".mibr-new-toolong"));
        EXPECT_TRUE(exists(doc + ".mibr-new-Abc"));
        std::remove((doc + ".mibr-new-Held01").c_str());
    }
}

// A save waits while another holds the file's lock, and finds the file
// changed once it may go on; without the wait it would have gone through.
TEST_F(SaveFile, ASaveWaitsForTheLockAndThenLooksAgain) {
    const std::string doc = work() + "/memo.txt";
    put(doc, "old");
    ASSERT_EQ(read_dos("MEMO.TXT"), "old");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    std::fflush(nullptr);
    pid_t other = fork();
    if (other == 0) {
        // The other save: takes the lock, holds it a while, then writes.
        int fd = open(doc.c_str(), O_RDWR);
        if (fd < 0 || flock(fd, LOCK_EX) != 0) _exit(1);
        (void)!write(ready[1], "x", 1);
        usleep(300 * 1000);
        if (pwrite(fd, "theirs", 6, 0) != 6) _exit(1);
        _exit(0);
    }
    ASSERT_GT(other, 0);
    char c;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(dos_save_file("MEMO.TXT", "mine", 4), -1);
    int st = 0;
    waitpid(other, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0);
    EXPECT_EQ(get(doc), "theirs");
    close(ready[0]);
    close(ready[1]);
}

}  // namespace
