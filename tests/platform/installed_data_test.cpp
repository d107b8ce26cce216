// An installed mibr: the system data folder as drive d:, and a new user's
// own copy of the dictionary, which learning may rewrite.
#include "platform_fixture.h"

#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"
#include "platform/platform.h"
#include "platform/files/dos_paths.h"

#include <sys/wait.h>

#include <map>
#include <vector>

namespace {

// A user whose machine root comes from the environment (XDG_DATA_HOME), and
// an installed system data folder with a font and a dictionary.
class InstalledData : public PlatformFolder {
protected:
    void SetUp() override {
        PlatformFolder::SetUp();
        for (const char* name : {"MIBR_ROOT", "XDG_DATA_HOME"}) {
            const char* v = std::getenv(name);
            if (v) saved_[name] = v;
        }
        unsetenv("MIBR_ROOT");
        setenv("XDG_DATA_HOME", (dir_ + "/data").c_str(), 1);
        test_set_machine_root(nullptr);
        put(system() + "/font/elisa100.fnt", "system font");
        put(system() + "/dic/jisyo.idx", "system index");
        put(system() + "/dic/jisyo.dic", "system dictionary");
        set_system_data_override(system().c_str());
    }
    void TearDown() override {
        set_system_data_override(nullptr);
        set_drive_d_fallback("");
        for (const char* name : {"MIBR_ROOT", "XDG_DATA_HOME"}) {
            auto it = saved_.find(name);
            if (it != saved_.end())
                setenv(name, it->second.c_str(), 1);
            else
                unsetenv(name);
        }
        PlatformFolder::TearDown();
    }

    std::string system() const { return dir_ + "/system"; }
    std::string user() const { return dir_ + "/data/mibr"; }   // the machine root

    std::map<std::string, std::string> saved_;
};

TEST_F(InstalledData, FirstStartCopiesTheDictionaryAndReadsTheFontFromDriveD) {
    ASSERT_EQ(prepare_installed_data(), 0);
    EXPECT_EQ(get(user() + "/c/dic/jisyo.idx"), "system index");
    EXPECT_EQ(get(user() + "/c/dic/jisyo.dic"), "system dictionary");
    EXPECT_FALSE(exists(user() + "/c/font"));
    // What the editor opens, in its order c:, a:, d:.
    EXPECT_EQ(read_dos("c:\\dic\\jisyo.dic"), "system dictionary");
    EXPECT_EQ(read_dos("d:\\font\\elisa100.fnt"), "system font");
    FILE* f = dos_open("c:\\dic\\jisyo.dic", "rb+");
    ASSERT_NE(f, nullptr) << "the user's copy must be writable";
    std::fclose(f);
    // The new folders are the user's alone; no temporary file is left.
    struct stat st;
    ASSERT_EQ(stat((user() + "/c/dic").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(user() + "/c/dic")) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2u);
}

TEST_F(InstalledData, ADictionaryTheUserHasIsNeverReplaced) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // below the machine root
    } cases[] = {
        {"learned copy on c:", {{"c/dic/jisyo.idx", "my index"}, {"c/dic/jisyo.dic", "learned"}}},
        {"names in another case", {{"c/DIC/JISYO.IDX", "my index"}, {"c/DIC/JISYO.DIC", "learned"}}},
        {"a dictionary on a:", {{"a/dic/jisyo.idx", "my index"}, {"a/dic/jisyo.dic", "learned"}}},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(user());
        for (const auto& file : c.files) put(user() + "/" + file.first, file.second);
        EXPECT_EQ(prepare_installed_data(), 0) << c.what;
        for (const auto& file : c.files) EXPECT_EQ(get(user() + "/" + file.first), file.second) << c.what;
        size_t files = 0;
        for (auto it = std::filesystem::recursive_directory_iterator(user());
             it != std::filesystem::recursive_directory_iterator(); ++it)
            files += it->is_regular_file();
        EXPECT_EQ(files, c.files.size()) << c.what << ": nothing may be added";
    }
}

TEST_F(InstalledData, AnIndexLeftWithoutItsDictionaryIsReplacedWithTheCopy) {
    put(user() + "/c/dic/jisyo.idx", "index of an unfinished copy");
    ASSERT_EQ(prepare_installed_data(), 0);
    EXPECT_EQ(get(user() + "/c/dic/jisyo.idx"), "system index");
    EXPECT_EQ(get(user() + "/c/dic/jisyo.dic"), "system dictionary");
}

TEST_F(InstalledData, ALearnedDictionaryWithoutItsIndexIsKeptAndTheStartRefused) {
    // Read through the system's index, learning would write at another
    // dictionary's offsets.
    put(user() + "/c/dic/jisyo.dic", "learned");
    ChildEnd end = in_child([] { std::exit(prepare_installed_data()); });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 1);
    EXPECT_NE(end.err.find("has no index jisyo.idx beside it"), std::string::npos) << end.err;
    EXPECT_EQ(get(user() + "/c/dic/jisyo.dic"), "learned");
    EXPECT_FALSE(exists(user() + "/c/dic/jisyo.idx"));
}

// A first start killed while it copied leaves its temporary files; the
// next start removes those of processes that are gone, and leaves those of
// a first start still running, and anything else.
TEST_F(InstalledData, WhatAKilledFirstStartLeftIsRemovedByTheNext) {
    pid_t gone = fork();
    if (gone == 0) _exit(0);
    ASSERT_GT(gone, 0);
    waitpid(gone, nullptr, 0);
    const std::string dic = user() + "/c/dic";
    const std::string dead = dic + "/.mibr-first-start-" + std::to_string(gone);
    const std::string running = dic + "/.mibr-first-start-" + std::to_string(getppid());
    for (const std::string& name : {dead + ".idx", dead + ".dic", running + ".dic", dic + "/.mibr-first-start-x.dic",
                                    dead + ".dic.keep"})
        put(name, std::string(1000, 'x'));
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(prepare_installed_data(), 0);
        EXPECT_FALSE(exists(dead + ".idx"));
        EXPECT_FALSE(exists(dead + ".dic"));
        EXPECT_TRUE(exists(running + ".dic"));
        EXPECT_TRUE(exists(dic + "/.mibr-first-start-x.dic"));
        EXPECT_TRUE(exists(dead + ".dic.keep"));
        EXPECT_EQ(get(dic + "/jisyo.dic"), "system dictionary");
    }
}

TEST_F(InstalledData, AChosenRootOrADriveDOfTheUsersOwnLeavesTheSystemFolderAlone) {
    put(user() + "/d/font/elisa100.fnt", "my font");
    ASSERT_EQ(prepare_installed_data(), 0);
    EXPECT_EQ(read_dos("d:\\font\\elisa100.fnt"), "my font");
    EXPECT_FALSE(exists(user() + "/c/dic"));

    std::filesystem::remove_all(user());
    setenv("MIBR_ROOT", (dir_ + "/chosen").c_str(), 1);
    EXPECT_EQ(system_data_folder(), "");
    ASSERT_EQ(prepare_installed_data(), 0);
    EXPECT_EQ(read_dos("d:\\font\\elisa100.fnt"), "(none)");
    EXPECT_FALSE(exists(dir_ + "/chosen"));
    EXPECT_FALSE(exists(user()));
}

TEST_F(InstalledData, WithoutAnInstalledFolderNothingChanges) {
    set_system_data_override((dir_ + "/not-installed").c_str());
    ASSERT_EQ(prepare_installed_data(), 0);
    EXPECT_FALSE(exists(user()));
    EXPECT_EQ(read_dos("d:\\font\\elisa100.fnt"), "(none)");
}

TEST_F(InstalledData, ACopyThatCannotBeWrittenSaysWhyAndLeavesNothing) {
    if (geteuid() == 0) {
        // Root writes into a read-only folder; a file in the way of the
        // folder stops it too.
        put(user() + "/c/dic", "a file, not a folder");
    } else {
        std::filesystem::create_directories(user() + "/c");
        chmod((user() + "/c").c_str(), 0500);
    }
    ChildEnd end = in_child([] { std::exit(prepare_installed_data()); });
    ASSERT_TRUE(end.exited);
    EXPECT_EQ(end.status, 0) << "the editor goes on and names the file it cannot open";
    EXPECT_NE(end.err.find("mibr: cannot write"), std::string::npos) << end.err;
    EXPECT_FALSE(exists(user() + "/c/dic/jisyo.dic"));
}

}  // namespace

// --help names the folders this run reads: the drives of the user's machine
// root, and the system data folder as d: only where it is installed.
TEST_F(InstalledData, HelpNamesTheFoldersOfThisRun) {
    testing::internal::CaptureStdout();
    print_help();
    std::string installed = testing::internal::GetCapturedStdout();
    EXPECT_NE(installed.find("  c:  " + user() + "/c\n  a:  " + user() + "/a\n  d:  " + system() +
                             " (the default font and dictionary, read only)\n"),
              std::string::npos)
        << installed;
    EXPECT_NE(installed.find("start from " + system() + "/dic.\n"), std::string::npos) << installed;

    set_system_data_override((dir_ + "/not-installed").c_str());
    testing::internal::CaptureStdout();
    print_help();
    std::string built = testing::internal::GetCapturedStdout();
    EXPECT_NE(built.find("  d:  " + user() + "/d\n"), std::string::npos) << built;
    EXPECT_EQ(built.find(system()), std::string::npos) << built;
    EXPECT_EQ(built.find("read only"), std::string::npos) << built;
}
