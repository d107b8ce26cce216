// The document named by a Linux path: mibr edits and saves the file in the
// folder the path names, under any name (long_names_test.cpp); a path that
// names a folder gets the editor's message whole, and a line on standard
// error says why; DOS paths stay the editor's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/harness.h"

namespace fs = std::filesystem;

namespace {

const std::string hint = "mibr: a DOS path ends in a DOS 8.3 name: up to 8 characters, a dot, up to 3\n";

// Types "hi" at the start of the document, saves it and quits.
const char* const type_and_save = "F10 \"hi\" F2 \"y\" F3\n";

bool empty_folder(const fs::path& p) { return fs::is_empty(p); }

// A machine whose current folder is base/work, with base/work/notes/deep,
// base/other and base/home/notes beside it.
struct Folders {
    Machine m;
    fs::path base = fs::path(m.cwd()).parent_path();
    fs::path work = m.cwd();
    Folders() {
        fs::create_directories(work / "notes/deep");
        fs::create_directories(base / "other");
        fs::create_directories(base / "home/notes");
    }
};

struct Opened {
    std::string document;  // as typed in the current folder
    fs::path saved;        // the file that must then hold the typed text
    std::string old;       // what that file held before ("": none)
};

}  // namespace

TEST(LinuxPaths, APathWithFoldersEditsThatFileAndSavesThere) {
    Folders f;
    const Opened cases[] = {
        {"notes/memo.txt", f.work / "notes/memo.txt", ""},
        {"./notes/deep/A.B", f.work / "notes/deep/A.B", ""},
        {"notes/../notes/DOC", f.work / "notes/DOC", "old"},
        {"../other/MEMO.TXT", f.base / "other/MEMO.TXT", "old\r\n"},
        // Names in the folder are matched as DOS matches them, in any case.
        {"../other/letter.txt", f.base / "other/LETTER.TXT", "Dear"},
        {(f.base / "other/NEW.TXT").string(), f.base / "other/NEW.TXT", ""},
    };
    for (const Opened& c : cases) {
        if (!c.old.empty()) std::ofstream(c.saved, std::ios::binary) << c.old;
        RunResult r = f.m.run({c.document}, type_and_save);
        EXPECT_EQ(r.status, 0) << c.document << "\n" << r.describe();
        EXPECT_EQ(r.out, "") << c.document;
        EXPECT_EQ(read_whole_file(c.saved), "hi" + c.old) << c.document << "\n" << r.describe();
        fs::remove(c.saved);
    }
    // Nothing was saved in the folder mibr was started in.
    for (const auto& e : fs::directory_iterator(f.work))
        EXPECT_EQ(e.path().filename(), "notes") << e.path();
    EXPECT_TRUE(empty_folder(f.work / "notes/deep"));
}

// The shell turns ~ into the home folder; mibr gets the path and works from
// its folder, which the status row names by the document's base name.
TEST(LinuxPaths, AHomePathThroughTheShell) {
    Folders f;
    const std::string keys = (f.base / "save.keys").string();
    std::ofstream(keys) << type_and_save;
    const std::string home = (f.base / "home").string();
    RunResult r = f.m.run_program("/bin/sh", {"-c", std::string(MIBR_BINARY) + " ~/notes/memo.txt"},
                                  {{"HOME", home}, {"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", keys}});
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(read_whole_file(f.base / "home/notes/memo.txt"), "hi");
}

// Variables naming files of the run keep naming the same files after mibr
// moved to the document's folder.
TEST(LinuxPaths, RelativeFilesOfTheRunStayWhereTheyWere) {
    Folders f;
    std::ofstream(f.work / "save.keys") << "F10 \"hi\" F2 \"y\" F3\n";
    RunResult r = f.m.run({"notes/deep/MEMO.TXT"}, "",
                          {{"MIBR_ROOT", "../root"}, {"MIBR_KEYS", "save.keys"}, {"MIBR_SCREEN", "end.pbm"},
                           {"MIBR_TRACE", "run.trace"}});
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(read_whole_file(f.work / "notes/deep/MEMO.TXT"), "hi");
    EXPECT_TRUE(Screen::load((f.work / "end.pbm").string()).valid);
    EXPECT_FALSE(read_whole_file(f.work / "run.trace").empty());
}

// Names that are no DOS names are edited in their folder, through the
// short names the editor gets for them.
TEST(LinuxPaths, ANameThatIsNoDosNameOpensInItsFolder) {
    const char* const cases[] = {"notes/shopping-list.txt", "notes/memo.text", "notes/a.b.c", "notes/.profile",
                                 "notes/my memo.txt", "notes/a:b.txt"};
    for (const char* document : cases) {
        Folders f;
        RunResult r = f.m.run({document}, type_and_save);
        EXPECT_EQ(r.status, 0) << document << "\n" << r.describe();
        EXPECT_EQ(r.out, "") << document;
        EXPECT_EQ(r.err, "") << document;
        EXPECT_EQ(read_whole_file(f.work / document), "hi") << document;
        EXPECT_EQ(std::distance(fs::directory_iterator(f.work / "notes"), fs::directory_iterator()), 2) << document;
        EXPECT_EQ(std::distance(fs::directory_iterator(f.work), fs::directory_iterator()), 1) << document;
    }
}

// A path that ends in a folder gets the editor's own message with the
// argument as typed, and one line on standard error; nothing is written.
TEST(LinuxPaths, APathThatEndsInAFolderIsRefusedWithAHint) {
    const char* const cases[] = {"notes/", "notes/..", ".", "notes/deep/."};
    for (const char* document : cases) {
        Folders f;
        RunResult r = f.m.run({document}, type_and_save);
        EXPECT_EQ(r.status, 1) << document << "\n" << r.describe();
        EXPECT_EQ(r.out, std::string("\nInvalid filename [") + document + "]\n") << document;
        EXPECT_EQ(r.err, std::string("mibr: ") + document + " names a folder, not a document\n") << document;
        EXPECT_TRUE(empty_folder(f.work / "notes/deep")) << document;
        EXPECT_EQ(std::distance(fs::directory_iterator(f.work), fs::directory_iterator()), 1) << document;
    }
    Folders f;
    RunResult r = f.m.run({""}, type_and_save);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "\nInvalid filename []\n");
    EXPECT_EQ(r.err, "mibr: the document's name is empty\n");
}

TEST(LinuxPaths, AMissingFolderIsToldAndNothingIsSaved) {
    Folders f;
    RunResult r = f.m.run({"missing/MEMO.TXT"}, type_and_save);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "mibr: cannot open missing/MEMO.TXT: its folder missing: No such file or directory\n");
    EXPECT_TRUE(r.trace.empty()) << "the editor did not start";
    EXPECT_EQ(std::distance(fs::directory_iterator(f.work), fs::directory_iterator()), 1);
}

// A folder named as the document is the editor's "Illegal filename", from
// the folder that holds it.
TEST(LinuxPaths, AFolderIsAnIllegalFilename) {
    Folders f;
    RunResult r = f.m.run({"notes/deep"}, type_and_save);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "\nIllegal filename [deep]\n\n");
    EXPECT_EQ(r.err, "");
}

TEST(LinuxPaths, ADosPathIsTheEditorsAsTyped) {
    Folders f;
    f.m.write("c:\\docs\\MEMO.TXT", "old");
    RunResult r = f.m.run({"c:\\docs\\memo.txt"}, type_and_save);
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(f.m.read("c:\\docs\\MEMO.TXT"), "hiold");

    r = f.m.run({"c:\\docs\\shopping-list.txt"}, type_and_save);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "\nInvalid filename [c:\\docs\\shopping-list.txt]\n");
    EXPECT_EQ(r.err, hint);

    // Too long for the editor, though its last part is a DOS name.
    const std::string too_long = "c:\\" + std::string(80, 'd') + "\\memo.txt";
    r = f.m.run({too_long}, type_and_save);
    EXPECT_EQ(r.status, 1) << r.describe();
    EXPECT_EQ(r.out, "\nInvalid filename [" + too_long + "]\n");
    EXPECT_EQ(r.err, "mibr: a document's DOS path is at most 79 characters\n");
}

// The hint belongs to the editor's refusal: a run that ends before the name
// is looked at (no font) says only why it ended.
TEST(LinuxPaths, NoHintWhenTheNameWasNeverLookedAt) {
    Folders f;
    f.m.remove("c:\\font\\elisa100.fnt");
    RunResult r = f.m.run({"shopping-list.txt"}, type_and_save);
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n") << r.describe();
    EXPECT_EQ(r.err, "");

    // The usage message, which names no document, is followed by where to
    // read more.
    Folders g;
    r = g.m.run({}, type_and_save);
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.out, "\nUSAGE: mibr 'filename to open/create'\n");
    EXPECT_EQ(r.err, "Try 'mibr --help'\n");
}
