// mibr --desktop, as the desktop entry starts it: with no document it edits
// MEMO.TXT in the user's documents folder, found as xdg-user-dirs writes it,
// else in the home folder, and says so; a file it is given is the editor's
// as always; and it asks for the window, never a terminal that is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_files.h"
#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

const char* const type_and_save = "F10 \"hi\" F2 \"y\" F3\n";

struct Desktop {
    Machine m;
    fs::path base = fs::path(m.cwd()).parent_path();
    fs::path home = base / "home";
    fs::path config = base / "config";
    Desktop() { fs::create_directories(home); }
    std::map<std::string, std::string> env() const {
        return {{"HOME", home.string()}, {"XDG_CONFIG_HOME", config.string()}, {"XDG_DOCUMENTS_DIR", ""}};
    }
};

}  // namespace

TEST(DesktopStart, WithoutADocumentEditsMemoInTheDocumentsFolder) {
    struct Case {
        const char* what;
        std::string user_dirs;   // "": no user-dirs.dirs
        const char* documents;   // folder made below the home; null: none
        const char* opened;      // where MEMO.TXT is edited, below the home
    } cases[] = {
        {"the folder user-dirs.dirs names", "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n",
         "Dokumente", "Dokumente"},
        {"an absolute folder", "# written by xdg-user-dirs-update\nXDG_DOCUMENTS_DIR=\"@HOME@/papers\"\n", "papers",
         "papers"},
        {"a named folder that is not there", "XDG_DOCUMENTS_DIR=\"$HOME/Documents\"\n", nullptr, "."},
        {"no user-dirs.dirs", "", "Documents", "."},
    };
    for (const Case& c : cases) {
        Desktop d;
        if (!c.user_dirs.empty()) {
            std::string text = c.user_dirs;
            if (size_t at = text.find("@HOME@"); at != std::string::npos) text.replace(at, 6, d.home.string());
            put_file(d.config / "user-dirs.dirs", text);
        }
        if (c.documents) fs::create_directories(d.home / c.documents);
        const fs::path folder = fs::weakly_canonical(d.home / c.opened);
        RunResult r = d.m.run({"--desktop"}, type_and_save, d.env());
        EXPECT_EQ(r.status, 0) << c.what << "\n" << r.describe();
        EXPECT_EQ(file_text(folder / "MEMO.TXT"), "hi") << c.what << "\n" << r.describe();
        EXPECT_NE(r.err.find("mibr: No document named: editing MEMO.TXT in " + folder.string() + "\n"),
                  std::string::npos)
            << c.what << "\n" << r.err;
        EXPECT_TRUE(fs::is_empty(d.m.cwd())) << c.what << ": nothing where mibr was started";
    }
}

TEST(DesktopStart, AMemoThereIsOpenedWhateverItsCase) {
    Desktop d;
    put_file(d.home / "memo.txt", "old");
    RunResult r = d.m.run({"--desktop"}, type_and_save, d.env());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(file_text(d.home / "memo.txt"), "hiold") << r.describe();
    EXPECT_FALSE(fs::exists(d.home / "MEMO.TXT"));
    // It names the file it edits, not the name it looked for.
    EXPECT_NE(r.err.find("mibr: No document named: editing memo.txt in " + d.home.string() + "\n"),
              std::string::npos)
        << r.err;
}

TEST(DesktopStart, AFileGivenIsTheEditorsAsAlways) {
    Desktop d;
    put_file(d.base / "other/NOTE.TXT", "old");
    RunResult r = d.m.run({"--desktop", (d.base / "other/NOTE.TXT").string()}, type_and_save, d.env());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(file_text(d.base / "other/NOTE.TXT"), "hiold") << r.describe();
    EXPECT_EQ(r.err.find("No document named"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(d.home / "MEMO.TXT"));
}

// Started from a menu there is no terminal to fall back to: without a
// display the window's failure is said, and nothing is edited.
TEST(DesktopStart, AsksForTheWindowNotTheTerminal) {
    Desktop d;
    std::map<std::string, std::string> env = d.env();
    env["MIBR_FRONTEND"] = "";
    env["DISPLAY"] = "";
    env["WAYLAND_DISPLAY"] = "";
    RunResult r = d.m.run({"--desktop"}, type_and_save, env);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_NE(r.err.find("mibr: the window front end cannot start"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(d.home / "MEMO.TXT"));
}
