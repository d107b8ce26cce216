// README's commands work as written on a fresh machine: its edit commands
// open a file in the current folder for a user with a fresh home (the
// default font and dictionary written there as ./edit.sh writes them), its
// first session saves what it says, and no command needs sudo to be there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

// README's command lines: the lines of its code blocks (indented by four),
// without a trailing comment.
std::vector<std::string> readme_commands() {
    std::ifstream in(TEST_SOURCE_DIR "/../README.md");
    std::vector<std::string> commands;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("    ", 0) != 0) continue;
        line = line.substr(4);
        if (size_t hash = line.find("  #"); hash != std::string::npos) line.erase(hash);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        commands.push_back(line);
    }
    return commands;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

TEST(ReadmeCommands, NeedNoSudo) {
    const std::vector<std::string> commands = readme_commands();
    ASSERT_FALSE(commands.empty());
    for (const std::string& c : commands) EXPECT_NE(c.rfind("sudo ", 0), 0u) << c;
}

#ifdef MKFONT_BINARY
TEST(ReadmeCommands, TheFirstSessionInTheCurrentFolderFromAFreshHome) {
    if (!fs::exists("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf")) GTEST_SKIP() << "no fonts-misaki";
    std::vector<std::vector<std::string>> edits;
    for (const std::string& c : readme_commands()) {
        std::vector<std::string> w = words(c);
        if (!w.empty() && (w[0] == "./edit.sh" || w[0] == "mibr")) edits.push_back({w.begin() + 1, w.end()});
    }
    ASSERT_FALSE(edits.empty()) << "README shows no edit command";
    const std::string build = fs::path(MKFONT_BINARY).parent_path().parent_path().string();
    for (const std::vector<std::string>& args : edits) {
        ASSERT_FALSE(args.empty());
        SCOPED_TRACE(args.back());
        Machine m;
        const std::string home = fs::path(m.cwd()).parent_path() / "home";
        fs::create_directories(home);
        const std::map<std::string, std::string> fresh = {
            {"HOME", home}, {"MIBR_ROOT", ""}, {"XDG_DATA_HOME", ""}, {"LANG", "C.UTF-8"}};
        // What ./edit.sh does once the editor is built.
        RunResult prepared =
            m.run_program("/bin/bash", {TEST_SOURCE_DIR "/../scripts/prepare-resources.sh", build}, fresh);
        ASSERT_EQ(prepared.status, 0) << prepared.describe();
        // README's first session: nihongo, Space, Enter, Enter, F2 y, F3.
        RunResult r = m.run(args, "\"nihongo\" Space Enter Enter F2 \"y\" F3", fresh);
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(read_whole_file(m.cwd() + "/" + args.back()), "日本語\n") << r.describe();
        EXPECT_TRUE(fs::exists(home + "/.local/share/mibr/c/dic/jisyo.dic"));
    }
}
#endif

// ./edit.sh without a document says how to call it before it installs or
// builds anything.
TEST(ReadmeCommands, EditShWithoutADocumentShowsItsUsage) {
    Machine m;
    RunResult r = m.run_program("/bin/bash", {TEST_SOURCE_DIR "/../edit.sh"});
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_NE(r.err.find("usage: ./edit.sh"), std::string::npos) << r.err;
}

}  // namespace
