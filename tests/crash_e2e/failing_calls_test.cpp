// Each system call of a save (by rename, and in place) and of the start of
// a document whose last save was cut off fails in turn, with strace's
// error injection (-e inject=SYSCALL:error=EIO:when=N; ENOSPC, EACCES and
// EXDEV too where a call can give them).  Each failure is either reported
// (the write-error message, or the start refused with a message) or
// harmless, and the text is never lost: the document is wholly the old
// version or wholly the new one, the text of a failed save goes to the
// backup, and a save shown as done is never undone by the next start.
#include "crash_e2e/strace_kills.h"
#include "faults_e2e/faults_support.h"
#include "platform/files/replace_parts.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <set>

namespace {

using namespace crash;

const std::string new_document = old_document().substr(7);
// The save drops the first line, then F3 quits, after a failed save once
// more through the backup.
const std::string save_keys = "F10 Ctrl+T Ctrl+D F2 \"y\" snap:saved.pbm F3 \"y\"";

// The errors a call can give that a program must expect of it.
std::vector<std::string> errors_of(const std::string& call) {
    static const std::set<std::string> space = {"write", "pwrite64", "fsync", "fdatasync", "ftruncate", "openat",
                                                "link", "linkat", "rename", "renameat", "renameat2", "fchmod",
                                                "fchown"};
    static const std::set<std::string> access = {"openat", "unlink", "unlinkat", "rename", "renameat", "renameat2",
                                                 "link", "linkat", "newfstatat", "statx", "lstat", "stat",
                                                 "readlink", "readlinkat", "flock", "fchmod", "fchown",
                                                 "getdents64", "fstat"};
    static const std::set<std::string> device = {"rename", "renameat", "renameat2", "link", "linkat"};
    std::vector<std::string> errors = {"EIO"};
    if (space.count(call)) errors.push_back("ENOSPC");
    if (access.count(call)) errors.push_back("EACCES");
    if (device.count(call)) errors.push_back("EXDEV");
    return errors;
}

RunResult run_failing_at(const Machine& m, const Call& c, const std::string& error,
                         const std::vector<std::string>& args, const std::string& keys) {
    return run_traced(m,
                      {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + c.name, "-e",
                       "inject=" + c.name + ":error=" + error + ":when=" + std::to_string(c.ordinal)},
                      args, keys);
}

struct Figures {
    int faults = 0, reported = 0, harmless = 0;
};

void print_figures(const char* what, const Figures& f) {
    std::printf("[ figures  ] %s: %d failed calls, %d reported, %d harmless\n", what, f.faults, f.reported,
                f.harmless);
}

// The calls that work on files and folders (not those of memory, time or
// the process).
const std::set<std::string> file_calls = {
    "openat", "open", "read", "pread64", "write", "pwrite64", "close", "newfstatat", "fstat", "statx", "lstat",
    "stat", "readlink", "readlinkat", "getdents64", "flock", "fsync", "fdatasync", "ftruncate", "unlink",
    "unlinkat", "rename", "renameat", "renameat2", "link", "linkat", "fchmod", "fchown", "fcntl", "lseek",
    "mkdir", "chdir", "getcwd", "access", "faccessat", "faccessat2"};

TEST(FailingCalls, ASaveReportsEachFailureOrIsNotHurtByIt) {
    REQUIRE_STRACE();
    for (bool second_link : {false, true}) {
        const char* what = second_link ? "a save in place (a second hard link)" : "a save by rename";
        SCOPED_TRACE(what);
        std::vector<Call> step;
        {
            Machine m;
            set_up_document(m, second_link);
            RunResult ref;
            std::vector<std::string> log = reference_log(m, {"MEMO.TXT"}, save_keys, ref);
            ASSERT_EQ(ref.status, 0) << ref.describe();
            ASSERT_EQ(m.read("MEMO.TXT"), new_document);
            for (const Call& c : calls_between(log, "char 79", "flush", ""))
                if (file_calls.count(c.name)) step.push_back(c);
        }
        ASSERT_GE(step.size(), 8u) << "the save's calls were not found";

        Figures f;
        for (const Call& call : step)
            for (const std::string& error : errors_of(call.name)) {
                SCOPED_TRACE(error + " at " + call.line);
                Machine m;
                set_up_document(m, second_link);
                RunResult r = run_failing_at(m, call, error, {"MEMO.TXT"}, save_keys);
                ++f.faults;
                EXPECT_EQ(r.status, 0) << r.describe();
                const bool reported = Screen::load(m.host("saved.pbm")).row(6) == faults::write_error;
                const std::string after = m.read("MEMO.TXT");
                if (reported) {
                    ++f.reported;
                    EXPECT_TRUE(after == old_document() || after == new_document) << after;
                    EXPECT_EQ(m.read("#backup#.$$$"), new_document);
                } else {
                    ++f.harmless;
                    EXPECT_EQ(after, new_document);
                }
                // The next start keeps what is there: a save shown as done
                // is not rolled back, and nothing is left beside it.
                RunResult again = m.run({"MEMO.TXT"}, "F3");
                EXPECT_EQ(again.status, 0) << again.describe();
                EXPECT_EQ(m.read("MEMO.TXT"), reported ? after : new_document);
                m.remove("saved.pbm");
                EXPECT_EQ(listing(m.cwd()), reported ? "#backup#.$$$\nMEMO.TXT\n" : "MEMO.TXT\n");
                if (second_link) {
                    EXPECT_TRUE(std::filesystem::equivalent(m.host("MEMO.TXT"), m.host("c:\\docs") + "/keep.txt"));
                }
            }
        print_figures(what, f);
        EXPECT_GT(f.reported, 0);
        EXPECT_GT(f.harmless, 0);
    }
}

// A document whose save in place was cut off (the file torn, the journal
// whole beside it); the run types "x" and saves.
const std::string torn = "L0001\r\nL00";
const std::string start_keys = "F10 \"x\" F2 \"y\" F3 \"y\"";

void set_up_cut_off(Machine& m) {
    m.write("MEMO.TXT", torn);
    const std::string doc = m.host("MEMO.TXT");
    struct stat st;
    ASSERT_EQ(::stat(doc.c_str(), &st), 0);
    const std::string bytes = journal_bytes(doc, st, old_document(), new_document.data(), new_document.size());
    std::ofstream(doc + ".mibr-old-Ab12Cd", std::ios::binary) << bytes;
}

TEST(FailingCalls, AStartReportsEachFailureOrIsNotHurtByIt) {
    REQUIRE_STRACE();
    std::vector<Call> start;
    {
        Machine m;
        set_up_cut_off(m);
        RunResult ref;
        std::vector<std::string> log = reference_log(m, {"MEMO.TXT"}, start_keys, ref);
        ASSERT_EQ(ref.status, 0) << ref.describe();
        ASSERT_EQ(m.read("MEMO.TXT"), "x" + old_document());
        // From the first look at the document to the first key read: the
        // calls of the start (the font's and dictionary's among them),
        // without the writes of the event trace and of the messages.
        std::string trace_fd;
        for (const std::string& line : log)
            if (line.rfind("write(", 0) == 0 && line.find(", \"mode 5") != std::string::npos) {
                trace_fd = line.substr(6, line.find(',') - 6);
                break;
            }
        ASSERT_FALSE(trace_fd.empty());
        std::map<std::string, int> count;
        bool begun = false;
        for (const std::string& line : log) {
            const std::string name = name_of_call(line);
            const int ordinal = ++count[name];
            const std::string event = written_to(line, trace_fd);
            if (event.rfind("key ", 0) == 0) break;
            begun = begun || line.find("MEMO.TXT") != std::string::npos;
            const bool output = !event.empty() || !written_to(line, "1").empty() || !written_to(line, "2").empty();
            if (begun && !output && file_calls.count(name)) start.push_back({name, ordinal, line});
        }
    }
    ASSERT_GE(start.size(), 10u) << "the start's calls were not found";
    std::string names;
    for (const Call& c : start) names += c.name + " ";
    EXPECT_NE(names.find("flock"), std::string::npos) << names;

    Figures f;
    for (const Call& call : start)
        for (const std::string& error : errors_of(call.name)) {
            SCOPED_TRACE(error + " at " + call.line);
            Machine m;
            set_up_cut_off(m);
            RunResult r = run_failing_at(m, call, error, {"MEMO.TXT"}, start_keys);
            ++f.faults;
            // Opened (as the document, never as a new one, whose save would
            // fail on the file there) and saved, or (a descriptor left open
            // by the failed close of the start's lock holds its lock) saved
            // to the backup; or refused with a word.  (The sanitizers' own
            // reads at the end of a run may fail too, after the save.)
            const bool saved = m.read("MEMO.TXT") == "x" + old_document();
            const bool backed_up = m.read("MEMO.TXT") == old_document() && m.read("#backup#.$$$") == "x" + old_document();
            if (saved || backed_up) {
                ++f.harmless;
                if (backed_up) m.remove("#backup#.$$$");
            } else {
                ++f.reported;
                EXPECT_NE(r.status, 0) << r.describe();
                EXPECT_FALSE(r.err.empty() && r.out.empty()) << "ended without a word: " << r.describe();
                // The next start puts the old version back as ever.
                RunResult again = m.run({"MEMO.TXT"}, "F3");
                EXPECT_EQ(again.status, 0) << again.describe();
                EXPECT_EQ(m.read("MEMO.TXT"), old_document());
            }
            EXPECT_EQ(listing(m.cwd()), "MEMO.TXT\n") << r.describe();
        }
    print_figures("the start of a document whose save was cut off", f);
    EXPECT_GT(f.reported, 0);
    EXPECT_GT(f.harmless, 0);
}

}  // namespace
