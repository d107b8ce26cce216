// fontcut run for real in a throw-away directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Status also stays -1 when the pipe cannot be made. Only standard output is kept in out; standard
// error is not redirected.
struct Outcome {
    int status = -1;   // exit status, -1 when killed by a signal
    std::string out;
};

class FontcutDir : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char tmpl[] = "/tmp/fontcut_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Opening truncates, so a file already there is replaced as a whole, not overwritten at its
    // front.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream f(dir_ / name, std::ios::binary);
        f << bytes;
    }
    // A missing file reads as an empty string; exists() is what tells the two apart.
    std::string read(const std::string& name) {
        std::ifstream f(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    // symlink_status looks at the name itself, so a link whose target is gone still counts as
    // existing.
    bool exists(const std::string& name) {
        std::error_code ec;
        return fs::exists(fs::symlink_status(dir_ / name, ec));
    }

    // Runs fontcut with the directory as its current directory.
    Outcome run_fontcut(const char* arg = nullptr) {
        Outcome r;
        int pipefd[2];
        if (pipe(pipefd) != 0) return r;
        pid_t pid = fork();
        if (pid == 0) {
            dup2(pipefd[1], 1);
            close(pipefd[0]);
            close(pipefd[1]);
            // _exit leaves without running exit handlers or flushing the stdio buffers copied from
            // the test process. 126 and 127 differ from the 0, 1 and 255 the tests expect of
            // fontcut, so a failed start is not taken for one of its results.
            if (chdir(dir_.c_str()) != 0) _exit(126);
            if (arg)
                execl(FONTCUT_BINARY, "fontcut", arg, static_cast<char*>(nullptr));
            else
                execl(FONTCUT_BINARY, "fontcut", static_cast<char*>(nullptr));
            _exit(127);
        }
        // While the parent holds a write end open, read never reports the end of the output and
        // the loop below would not finish.
        close(pipefd[1]);
        char buf[4096];
        ssize_t got;
        while ((got = ::read(pipefd[0], buf, sizeof buf)) > 0) r.out.append(buf, got);
        close(pipefd[0]);
        int st = 0;
        // The wait comes after the output is drained: a child blocked on a full pipe could not
        // exit.
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    fs::path dir_;
};

// Bytes that differ from position to position, so a shifted copy shows.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    // Multiplying by 7 gives 256 different bytes before that part repeats, and i / 251 breaks the
    // repetition: byte 0 is 0, but byte 256 is (1792 + 1) & 255 = 1. A byte depends only on its
    // position, so a shorter pattern is the beginning of a longer one.
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return s;
}

// Tests where the input or the output cannot be opened expect their message without this line, so
// it must be printed only after both are open.
const std::string converting = "Converting ELISA100.FNT --> ELISA_S.FNT\n";

}  // namespace

TEST_F(FontcutDir, CopiesTheLeadingPartOfTheFont) {
    struct Case {
        std::size_t input;
        std::size_t copied;
    };
    // Input past 27912 bytes is cut off, and the odd last byte of 1001 is dropped. Other tests
    // expect 100 and 500 bytes copied whole, so lengths are not rounded down to multiples of
    // eight.
    const Case cases[] = {{30000, 27912}, {27912, 27912}, {1001, 1000}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string font = pattern(c.input);
        write("elisa100.fnt", font);
        // With the empty input the result must be empty too, so any of this text left behind would
        // show.
        write("elisa_s.fnt", "an older output, longer than nothing");
        Outcome r = run_fontcut();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, converting + "DONE (read " + std::to_string(c.copied) + " byts)\n");
        EXPECT_EQ(read("elisa_s.fnt"), font.substr(0, c.copied));
    }
}

// It takes no arguments: --help and --version answer and copy nothing, any
// other argument is a usage error that copies nothing either.
TEST_F(FontcutDir, AnswersHelpAndVersionAndRefusesOtherArguments) {
    const struct {
        const char* arg;
        int status;
        const char* out_starts;
    } cases[] = {
        {"--help", 0, "Usage: fontcut\n"},
        {"--version", 0, "fontcut (mibr) "},
        {"somefile", 2, ""},
        {"-h", 2, ""},
        {"--", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arg);
        write("elisa100.fnt", pattern(100));
        Outcome r = run_fontcut(c.arg);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << r.out;
        if (c.status != 0) {
            EXPECT_EQ(r.out, "");
        }
        EXPECT_FALSE(exists("elisa_s.fnt"));
    }
}

TEST_F(FontcutDir, MissingInputCreatesNothing) {
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n");
    EXPECT_FALSE(exists("elisa_s.fnt"));
}

TEST_F(FontcutDir, FolderInPlaceOfTheInputIsNotAFont) {
    // On Linux a folder can be opened for reading and only the read fails, so a successful open
    // alone does not prove there is a font.
    fs::create_directory(dir_ / "elisa100.fnt");
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n");
    EXPECT_FALSE(exists("elisa_s.fnt"));
}

TEST_F(FontcutDir, OutputThatCannotBeCreated) {
    write("elisa100.fnt", pattern(2000));
    fs::create_directory(dir_ / "elisa_s.fnt");
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot create ELISA_S.FNT !!\n");
}

TEST_F(FontcutDir, FullDiskIsReportedAsIncomplete) {
    write("elisa100.fnt", pattern(30000));
    // /dev/full opens normally but fails every write for lack of space. The expected count is 0
    // although 30000 bytes could be read, so it follows what reached the output.
    fs::create_symlink("/dev/full", dir_ / "elisa_s.fnt");
    Outcome r = run_fontcut();
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.status, -1);
    EXPECT_EQ(r.out, converting + "DONE (read 0 byts)\n" +
                         "ERROR --- ELISA_S.FNT is incomplete !!\n");
}

TEST_F(FontcutDir, NamesAreFoundWithoutRegardToCase) {
    write("ELISA100.FNT", pattern(500));
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, converting + "DONE (read 500 byts)\n");
    // A new output gets the name as written ...
    EXPECT_EQ(read("elisa_s.fnt"), pattern(500));
    EXPECT_FALSE(exists("ELISA_S.FNT"));

    // ... an existing one is replaced under its own name.
    fs::remove(dir_ / "elisa_s.fnt");
    write("Elisa_S.Fnt", "old");
    // 40 bytes instead of 500, so the result of this run cannot be mistaken for that of the first.
    write("ELISA100.FNT", pattern(40));
    r = run_fontcut();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("Elisa_S.Fnt"), pattern(40));
    EXPECT_FALSE(exists("elisa_s.fnt"));
}

namespace {

// The names in the directory, sorted, one a line: no temporary file stays.
std::string names_in(const fs::path& dir) {
    std::vector<std::string> names;
    // directory_iterator gives no fixed order, hence the sort before names are compared.
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string& n : names) s += n + "\n";
    return s;
}

}  // namespace

// An output name that leads to the input itself is refused, and the input
// is left whole, whether the name is a symbolic or a hard link.
TEST_F(FontcutDir, AnOutputThatIsTheInputIsRefused) {
    struct LinkCase {
        const char* what;
        const char* input;
        const char* output;
        bool hard;
    };
    const LinkCase cases[] = {
        {"a symbolic link", "elisa100.fnt", "elisa_s.fnt", false},
        {"a hard link", "elisa100.fnt", "elisa_s.fnt", true},
        {"a symbolic link in other case", "ELISA100.FNT", "Elisa_S.fnt", false},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one directory, and creating the second link would throw if elisa_s.fnt
        // were still there. Removing a link leaves its target alone.
        for (const auto& e : fs::directory_iterator(dir_)) fs::remove(e.path());
        write(c.input, pattern(30000));
        // A hard link has no target path to compare; only the file's identity shows that both
        // names are one file.
        if (c.hard)
            fs::create_hard_link(dir_ / c.input, dir_ / c.output);
        else
            fs::create_symlink(c.input, dir_ / c.output);
        Outcome r = run_fontcut();
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(r.out, "ERROR --- cannot create ELISA_S.FNT !!\n");
        // Opening the output with truncation before noticing the link would already have emptied
        // the input.
        EXPECT_EQ(read(c.input), pattern(30000));
        EXPECT_EQ(names_in(dir_), std::string(c.input < std::string(c.output) ? c.input : c.output) + "\n" +
                                      (c.input < std::string(c.output) ? c.output : c.input) + "\n");
    }
}

// A symbolic link to another file is written through; the link stays.
TEST_F(FontcutDir, AnOutputLinkIsWrittenThrough) {
    write("elisa100.fnt", pattern(3000));
    fs::create_directory(dir_ / "fonts");
    write("fonts/small.fnt", "old");
    fs::create_symlink("fonts/small.fnt", dir_ / "elisa_s.fnt");
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(fs::is_symlink(dir_ / "elisa_s.fnt"));
    EXPECT_EQ(read("fonts/small.fnt"), pattern(3000));
    EXPECT_EQ(names_in(dir_ / "fonts"), "small.fnt\n");
}

// FIFOs are refused at once instead of waiting for a writer or a reader.
TEST_F(FontcutDir, FifosAreRefusedWithoutWaiting) {
    ASSERT_EQ(mkfifo((dir_ / "elisa100.fnt").c_str(), 0644), 0);
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n");

    // The FIFO has to go first, since write() would open it and wait for a reader.
    fs::remove(dir_ / "elisa100.fnt");
    write("elisa100.fnt", pattern(100));
    ASSERT_EQ(mkfifo((dir_ / "elisa_s.fnt").c_str(), 0644), 0);
    r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot create ELISA_S.FNT !!\n");
    EXPECT_EQ(read("elisa100.fnt"), pattern(100));
}

// A disk too full for the copy: the older output stays as it was, and the
// failure is told by the status and a message.
TEST_F(FontcutDir, AFullDiskLeavesTheOlderOutput) {
    // The mount covers the directory, so the files are written after it. It needs privileges,
    // hence the skip.
    if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, "size=32k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
    write("elisa100.fnt", pattern(20000));   // 5 pages of the 8
    write("elisa_s.fnt", pattern(8000));     // 2 more: 1 page left for the copy
    Outcome r = run_fontcut();
    // Contents and names are collected before the unmount, which makes them unreachable. The
    // unmount precedes the checks so that TearDown finds an ordinary directory it can remove.
    std::string older = read("elisa_s.fnt");
    std::string names = names_in(dir_);
    umount2(dir_.c_str(), MNT_DETACH);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, converting + "DONE (read 4096 byts)\n" +
                         "ERROR --- ELISA_S.FNT was not written, it is as it was !!\n");
    // Both patterns begin alike, so it is the length of 8000 that rules out a partial copy of 4096
    // bytes.
    EXPECT_EQ(older, pattern(8000));
    EXPECT_EQ(names, "elisa100.fnt\nelisa_s.fnt\n");
}
