// Two editors on one document.  A save replaces only the file its editor
// loaded or last saved: when someone else changed it since, the save takes
// the write-error path, and the editor's text goes to the backup name, so
// both versions survive and the user is told.  Two saves at once take
// turns under the file's lock, and the later one finds the file changed:
// never a file cut short, never a version lost without a word.
#include "crash_e2e/strace_kills.h"
#include "saving_e2e/saving_support.h"

#include <glob.h>
#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

using namespace saving;

const std::string old_text = "old text\r\n";

struct PathCase {
    const char* what;
    bool second_link;   // a hard link makes the save rewrite in place
};
const PathCase paths[] = {{"saved by rename", false}, {"saved in place", true}};

void make_document(Machine& m, bool second_link) {
    m.write("MEMO.TXT", old_text);
    if (second_link) {
        std::filesystem::create_directories(m.host("c:\\docs"));
        ASSERT_EQ(::link(m.host("MEMO.TXT").c_str(), (m.host("c:\\docs") + "/keep.txt").c_str()), 0);
    }
}

// What someone else does to the document while the editor has it open.
struct Change {
    const char* what;
    std::function<void(Machine&)> act;
    std::string mark;     // what the change put into the document
};

// The other editor: loads the document, puts "A" in front and saves.
void other_editor_saves(Machine& m) {
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"A\" F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
}

// Another program writes the file in place with as many bytes and an
// earlier time: neither its size nor its inode tells the change.
void rewritten_same_size(Machine& m) {
    const std::string path = m.host("MEMO.TXT");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "OLD", 3, 0), 3);
    ::close(fd);
    timespec times[2] = {st.st_atim, st.st_mtim};
    times[1].tv_sec -= 10;
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

// The same, with the modification time put back exactly as it was: only
// the change time, which no one but the system sets, tells.
void rewritten_same_size_same_time(Machine& m) {
    const std::string path = m.host("MEMO.TXT");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, "NEW", 3, 0), 3);
    ::close(fd);
    timespec times[2] = {st.st_atim, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    struct stat now;
    ASSERT_EQ(::stat(path.c_str(), &now), 0);
    ASSERT_EQ(now.st_mtim.tv_nsec, st.st_mtim.tv_nsec);
    ASSERT_EQ(now.st_mtim.tv_sec, st.st_mtim.tv_sec);
}

TEST(TwoEditors, AFileChangedSinceTheLoadOrTheLastSaveIsNotReplaced) {
    const std::vector<Change> changes = {
        {"another editor saved it", other_editor_saves, "A"},
        {"another program rewrote it, same size, an earlier time", rewritten_same_size, "OLD"},
        {"another program rewrote it, same size, its time put back", rewritten_same_size_same_time, "NEW"},
    };
    // The change comes after the editor loaded the document, or after the
    // editor had saved it once itself.
    for (bool saved_first : {false, true})
        for (const PathCase& p : paths)
            for (const Change& c : changes) {
                SCOPED_TRACE(std::string(p.what) + ", " + c.what + (saved_first ? ", after a save" : ", after the load"));
                Machine m;
                make_document(m, p.second_link);
                std::string theirs;
                SnapGate gate(m.root() + "/changed.fifo", [&] {
                    c.act(m);
                    theirs = m.read("MEMO.TXT");
                });
                ASSERT_TRUE(gate.ready());
                const std::string failed = m.root() + "/failed.pbm";
                const std::string before = saved_first ? "F10 \"B\" F2 \"y\"" : "F10 \"B\"";
                RunResult r = m.run({"MEMO.TXT"}, before + gate.token() + "\"b\" F2 \"y\" snap:" + failed + " F3 \"y\"");
                gate.finish();
                EXPECT_EQ(r.status, 0) << r.describe();
                ASSERT_TRUE(gate.reached());
                EXPECT_EQ(Screen::load(failed).row(6), write_error);
                EXPECT_EQ(m.read("MEMO.TXT"), theirs);
                EXPECT_NE(theirs.find(c.mark), std::string::npos) << theirs;
                EXPECT_EQ(m.read("#backup#.$$$"), "Bb" + old_text);
                if (p.second_link) {
                    EXPECT_TRUE(std::filesystem::equivalent(m.host("MEMO.TXT"), m.host("c:\\docs") + "/keep.txt"));
                }
                EXPECT_EQ(listing(m.cwd()), "#backup#.$$$\nMEMO.TXT\n");
            }
}

TEST(TwoEditors, ANewDocumentThatAnotherEditorSavedFirstIsNotReplaced) {
    Machine m;
    SnapGate gate(m.root() + "/created.fifo", [&] {
        RunResult r = m.run({"NEW.TXT"}, "F10 \"A\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
    });
    ASSERT_TRUE(gate.ready());
    const std::string failed = m.root() + "/failed.pbm";
    RunResult r = m.run({"NEW.TXT"}, "F10 \"B\"" + gate.token() + "F2 \"y\" snap:" + failed + " F3 \"y\"");
    gate.finish();
    EXPECT_EQ(r.status, 0) << r.describe();
    ASSERT_TRUE(gate.reached());
    EXPECT_EQ(Screen::load(failed).row(6), write_error);
    EXPECT_EQ(m.read("NEW.TXT"), "A");
    EXPECT_EQ(m.read("#backup#.$$$"), "B");
    EXPECT_EQ(listing(m.cwd()), "#backup#.$$$\nNEW.TXT\n");
}

// The temporary file that shows a save under way beside the document:
// the journal of an in-place rewrite, the new file of a rename.
bool save_under_way(const Machine& m, bool in_place) {
    glob_t g;
    std::string pattern = m.host("MEMO.TXT") + (in_place ? ".mibr-old-*" : ".mibr-new-*");
    bool found = glob(pattern.c_str(), 0, nullptr, &g) == 0 && g.gl_pathc > 0;
    globfree(&g);
    return found;
}

// Editor A is held (by strace) in the middle of its save, between its
// write and its truncate or its rename, while editor B, which loaded the
// same version, saves: B waits for A's lock, then finds the file changed.
TEST(TwoEditors, ASecondSaveWaitsForTheFirstAndThenFindsTheFileChanged) {
    if (!crash::strace_works()) FAIL() << crash::strace_binary << " is needed (scripts/deps/test.txt)";
    for (const PathCase& p : paths) {
        SCOPED_TRACE(p.what);
        Machine m;
        make_document(m, p.second_link);
        // A's save is longer than the old file and B's shorter, so that a
        // late truncate by A would cut B's file, and B's A's.
        const std::string a_text(3000, 'a');
        RunResult a;
        std::thread a_runs;
        SnapGate gate(m.root() + "/loaded.fifo", [&] {
            const std::string held = p.second_link ? "ftruncate" : "rename";
            a_runs = std::thread([&] {
                a = crash::run_traced(m, {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + held, "-e",
                                          "inject=" + held + ":delay_enter=1500000"},
                                      {"MEMO.TXT"}, "F10 \"" + a_text + "\" F2 \"y\" F3");
            });
            for (int i = 0; i < 1000 && !save_under_way(m, p.second_link); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            EXPECT_TRUE(save_under_way(m, p.second_link)) << "A never began its save";
        });
        ASSERT_TRUE(gate.ready());
        const std::string failed = m.root() + "/failed.pbm";
        RunResult b = m.run({"MEMO.TXT"}, "F10 Ctrl+D \"B\"" + gate.token() + "F2 \"y\" snap:" + failed + " F3 \"y\"");
        gate.finish();
        if (a_runs.joinable()) a_runs.join();
        ASSERT_TRUE(gate.reached());
        EXPECT_EQ(a.status, 0) << a.describe();
        EXPECT_EQ(b.status, 0) << b.describe();
        EXPECT_EQ(Screen::load(failed).row(6), write_error);
        EXPECT_EQ(m.read("MEMO.TXT"), a_text + old_text);
        EXPECT_EQ(m.read("#backup#.$$$"), "B");
        EXPECT_EQ(listing(m.cwd()), "#backup#.$$$\nMEMO.TXT\n");
    }
}

}  // namespace
