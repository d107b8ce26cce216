// scripts/open-document.sh, the last step of ./edit.sh: a document named by
// a Linux path is opened from its folder under its base name; names mibr
// cannot take are refused with a clear message before mibr runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

const std::string script = std::string(TEST_SOURCE_DIR) + "/../scripts/open-document.sh";

// Types "hi" into the document, saves it and quits.
RunResult open_and_save(const Machine& m, const std::string& document) {
    const std::string keys = m.host("save.keys");
    std::ofstream(keys) << "F10 \"hi\" F2 \"y\" F3\n";
    return m.run_program("/bin/bash", {script, MIBR_BINARY, document},
                         {{"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", keys}});
}

struct Opened {
    const char* document;  // as given, relative to the current directory
    const char* saved;     // where the document is, relative to it
};

}  // namespace

TEST(OpenDocument, LinuxPathsOpenTheDocumentInItsFolder) {
    const Opened cases[] = {
        {"MEMO.TXT", "MEMO.TXT"},
        {"notes/memo.txt", "notes/memo.txt"},
        {"./notes/deep/A.B", "notes/deep/A.B"},
        {"notes/../notes/DOC", "notes/DOC"},
    };
    for (const Opened& c : cases) {
        Machine m;
        fs::create_directories(fs::path(m.cwd()) / "notes/deep");
        RunResult r = open_and_save(m, c.document);
        EXPECT_EQ(r.status, 0) << c.document << "\n" << r.describe();
        std::ifstream saved(fs::path(m.cwd()) / c.saved, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
        EXPECT_EQ(text, "hi") << c.document;
    }
}

TEST(OpenDocument, AnAbsolutePathAndADosPathOpenTheirDocuments) {
    Machine m;
    const fs::path folder = fs::path(m.root()) / "notes";
    fs::create_directories(folder);
    RunResult r = open_and_save(m, (folder / "memo.txt").string());
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_TRUE(fs::exists(folder / "memo.txt"));

    // A DOS path is mibr's own: drive c: is the root's c/ folder.
    m.write("c:\\docs\\MEMO.TXT", "old");
    r = open_and_save(m, "c:\\docs\\memo.txt");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(m.read("c:\\docs\\MEMO.TXT"), "hiold");
}

TEST(OpenDocument, NamesMibrCannotTakeAreRefusedClearly) {
    const std::pair<const char*, const char*> cases[] = {
        {"notes/shopping-list.txt", "shopping-list.txt is not a DOS 8.3 name"},
        {"notes/memo.text", "memo.text is not a DOS 8.3 name"},
        {"notes/a.b.c", "a.b.c is not a DOS 8.3 name"},
        {"notes/.profile", ".profile is not a DOS 8.3 name"},
        {"missing/MEMO.TXT", "there is no folder missing"},
        {"notes", "notes is a folder, not a document"},
        {"notes/", "notes/ names a folder, not a document"},
    };
    for (const auto& [document, message] : cases) {
        Machine m;
        fs::create_directories(fs::path(m.cwd()) / "notes");
        RunResult r = open_and_save(m, document);
        EXPECT_EQ(r.status, 1) << document << "\n" << r.describe();
        EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
        EXPECT_EQ(fs::directory_iterator(fs::path(m.cwd()) / "notes"), fs::directory_iterator()) << document;
    }
}
