// Editors start on a document while others save it, again and again: each
// save by rename puts a new file under the name, so a start may open the
// old file, wait for its lock and find the name gone to another.  Every
// start opens the document all the same; none is refused for a lock that
// merely changed hands.
#include "saving_e2e/saving_support.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace {

bool start_refused(const RunResult& r) {
    return r.status != 0 || r.out.find("File Open Error") != std::string::npos ||
           r.err.find("cannot be locked") != std::string::npos || r.err.find("is not opened") != std::string::npos;
}

TEST(StartsBesideSaves, NoStartIsRefusedForALockRace) {
    Machine m;
    m.write("MEMO.TXT", "old text\r\n");
    const int starts = audit_size(48, 400);
    constexpr int savers = 4, starters = 4;
    std::atomic<bool> done{false};
    std::atomic<int> saves{0}, failures{0};
    std::vector<std::string> refusals[starters];
    std::vector<std::thread> threads;
    for (int i = 0; i < savers; ++i)
        threads.emplace_back([&] {
            while (!done) {
                // A save that finds the file changed since its load goes to
                // the backup name, as it must; only its start counts here.
                RunResult r = m.run({"MEMO.TXT"}, "F10 \"x\" F2 \"y\" F3 \"y\"");
                if (r.err.find("cannot be locked") != std::string::npos) ++failures;
                ++saves;
            }
        });
    for (int i = 0; i < starters; ++i)
        threads.emplace_back([&, i] {
            for (int k = i; k < starts; k += starters) {
                RunResult r = m.run({"MEMO.TXT"}, "F3");
                if (start_refused(r)) refusals[i].push_back(r.describe());
            }
        });
    for (int i = savers; i < savers + starters; ++i) threads[i].join();
    done = true;
    for (int i = 0; i < savers; ++i) threads[i].join();
    int refused = failures;
    for (const auto& list : refusals) {
        refused += static_cast<int>(list.size());
        for (const std::string& d : list) ADD_FAILURE() << d;
    }
    EXPECT_EQ(failures, 0);
    EXPECT_GT(saves, 0);
    audit_count(std::to_string(starts) + " starts beside saves (4 editors saving, 4 starting)", starts, refused);
}

// A lock that stays held for the whole wait (10 s): the start names who
// holds it.
TEST(StartsBesideSaves, ALockHeldForGoodNamesItsHolder) {
    Machine m;
    m.write("MEMO.TXT", "old text\r\n");
    int fd = ::open(m.host("MEMO.TXT").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    RunResult r = m.run({"MEMO.TXT"}, "F3");
    ::close(fd);
    EXPECT_EQ(r.out, "File Open Error !\n") << r.describe();
    EXPECT_NE(r.err.find("mibr: MEMO.TXT: process " + std::to_string(getpid()) + " (test_saving_e2e) holds the "
                         "document's lock; the document is not opened"),
              std::string::npos)
        << r.describe();
}

}  // namespace
