// fontcut run for real in a throw-away directory.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Outcome {
    int status = -1;   // exit status, -1 when killed by a signal
    std::string out;
};

class FontcutDir : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/fontcut_test_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    void write(const std::string& name, const std::string& bytes) {
        std::ofstream f(dir_ / name, std::ios::binary);
        f << bytes;
    }
    std::string read(const std::string& name) {
        std::ifstream f(dir_ / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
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
            if (chdir(dir_.c_str()) != 0) _exit(126);
            if (arg)
                execl(FONTCUT_BINARY, "fontcut", arg, static_cast<char*>(nullptr));
            else
                execl(FONTCUT_BINARY, "fontcut", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(pipefd[1]);
        char buf[4096];
        ssize_t got;
        while ((got = ::read(pipefd[0], buf, sizeof buf)) > 0) r.out.append(buf, got);
        close(pipefd[0]);
        int st = 0;
        waitpid(pid, &st, 0);
        r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        return r;
    }

    fs::path dir_;
};

// Bytes that differ from position to position, so a shifted copy shows.
std::string pattern(std::size_t n) {
    std::string s(n, '\0');
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + i / 251) & 0xff);
    return s;
}

const std::string converting = "Converting ELISA100.FNT --> ELISA_S.FNT\n";

}  // namespace

TEST_F(FontcutDir, CopiesTheLeadingPartOfTheFont) {
    struct Case {
        std::size_t input;
        std::size_t copied;
    };
    const Case cases[] = {{30000, 27912}, {27912, 27912}, {1001, 1000}, {0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        std::string font = pattern(c.input);
        write("elisa100.fnt", font);
        write("elisa_s.fnt", "an older output, longer than nothing");
        Outcome r = run_fontcut();
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.out, converting + "DONE (read " + std::to_string(c.copied) + " byts)\n");
        EXPECT_EQ(read("elisa_s.fnt"), font.substr(0, c.copied));
    }
}

TEST_F(FontcutDir, IgnoresArguments) {
    write("elisa100.fnt", pattern(100));
    Outcome r = run_fontcut("somefile");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("elisa_s.fnt"), pattern(100));
}

TEST_F(FontcutDir, MissingInputCreatesNothing) {
    Outcome r = run_fontcut();
    EXPECT_EQ(r.status, 255);
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n");
    EXPECT_FALSE(exists("elisa_s.fnt"));
}

TEST_F(FontcutDir, FolderInPlaceOfTheInputIsNotAFont) {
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
    write("ELISA100.FNT", pattern(40));
    r = run_fontcut();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read("Elisa_S.Fnt"), pattern(40));
    EXPECT_FALSE(exists("elisa_s.fnt"));
}
