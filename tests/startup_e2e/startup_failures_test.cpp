// Every way start-up can fail, through the real program: the message, the
// exit status, and whether the display ever went into graphics mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

bool entered_graphics(const RunResult& r) {
    return std::find(r.trace.begin(), r.trace.end(), "mode 5") != r.trace.end();
}

std::string last_mode(const RunResult& r) {
    for (auto it = r.trace.rbegin(); it != r.trace.rend(); ++it)
        if (it->rfind("mode ", 0) == 0) return *it;
    return "";
}

constexpr int ram_font = 27912;
constexpr int dict_window = 26624;
constexpr int text_block = 16384;

struct FailureCase {
    const char* what;
    std::vector<std::string> remove;            // DOS paths taken off the machine
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    std::string message;
    int status;
};

const std::string usage = "\nUSAGE: mibr 'filename to open/create'\n";

std::vector<FailureCase> failure_cases() {
    return {
        {"font missing, no argument", {"c:\\font\\elisa100.fnt"}, {}, {},
         "ERROR --- cannot open ELISA100.FNT !!\n", 255},
        {"no memory for the font", {}, {"MEMO.TXT"}, {{"MIBR_MEMORY", std::to_string(ram_font - 1)}},
         "ERROR --- cannnot allocate RAMFONT \n", 1},
        {"index missing", {"c:\\dic\\jisyo.idx"}, {"MEMO.TXT"}, {},
         "ERROR --- cannot open JISYO.IDX !!\n", 255},
        {"dictionary missing", {"c:\\dic\\jisyo.dic"}, {"MEMO.TXT"}, {},
         "ERROR --- cannot open JISYO.DIC !!\n", 255},
        {"no memory for the dictionary window", {}, {"MEMO.TXT"},
         {{"MIBR_MEMORY", std::to_string(ram_font + dict_window - 1)}},
         "ERROR --- cannot allocate 26K !!\n", 255},
        {"no memory for the text", {}, {"MEMO.TXT"},
         {{"MIBR_MEMORY", std::to_string(ram_font + dict_window + text_block - 1)}},
         "ERROR --- cannnot allocate 16KB \n", 1},
        {"no memory for the text, no argument", {}, {},
         {{"MIBR_MEMORY", std::to_string(ram_font + dict_window + text_block - 1)}},
         "ERROR --- cannnot allocate 16KB \n", 1},
        {"no argument", {}, {}, {}, usage, 0},
        // A Linux name is given a short name (long_names_test.cpp); a DOS
        // path's is the editor's to refuse.
        {"invalid name", {}, {"c:A+B.TXT"}, {}, "\nInvalid filename [c:A+B.TXT]\n", 1},
        {"invalid name with its path", {}, {"c:\\docs\\a b.txt"}, {},
         "\nInvalid filename [c:\\docs\\a b.txt]\n", 1},
        {"invalid name on a machine that is no Portfolio", {}, {"c:\\ABC.TEXT"}, {{"MIBR_MACHINE", "pc"}},
         "\nInvalid filename [c:\\ABC.TEXT]\n", 1},
        {"not a Portfolio", {}, {"MEMO.TXT"}, {{"MIBR_MACHINE", "pc"}},
         "This is not an Atari Portfolio!\n", 1},
    };
}

TEST(StartupFailures, EachMessageStatusAndMode) {
    for (const FailureCase& c : failure_cases()) {
        Machine m;
        for (const std::string& p : c.remove) m.remove(p);
        RunResult r = m.run(c.args, "F3", c.env);
        EXPECT_EQ(r.out, c.message) << c.what;
        EXPECT_EQ(r.status, c.status) << c.what;
        EXPECT_FALSE(entered_graphics(r)) << c.what;
        EXPECT_FALSE(m.exists("MEMO.TXT")) << c.what;
    }
}

// Memory just large enough for all three blocks starts the editor.
TEST(StartupFailures, ExactMemoryIsEnough) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, "F3", {{"MIBR_MEMORY", std::to_string(ram_font + dict_window + text_block)}});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

// The font is looked for on c:, a: and d: in turn.
TEST(StartupFailures, FontOnDriveD) {
    Machine m;
    std::string font = m.read("c:\\font\\elisa100.fnt");
    m.remove("c:\\font\\elisa100.fnt");
    m.write("d:\\font\\elisa100.fnt", font);
    RunResult r = m.run({"MEMO.TXT"}, "F3");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

// A name longer than the 79 characters that the editor keeps is refused
// before anything else happens, whatever its last component.
TEST(StartupFailures, OverlongArgumentIsInvalid) {
    std::string dir = "c:\\";
    for (int i = 0; i < 34; ++i) dir += "d\\";
    std::string at_limit = dir + "memo.txt";
    ASSERT_EQ(at_limit.size(), 79u);
    std::string too_long = "c:x" + at_limit.substr(2);
    ASSERT_EQ(too_long.size(), 80u);

    Machine m;
    RunResult r = m.run({too_long}, "F3");
    EXPECT_EQ(r.out, "\nInvalid filename [" + too_long + "]\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(entered_graphics(r));

    std::string huge = std::string(3000, 'a') + "\\memo.txt";
    r = m.run({huge}, "F3");
    EXPECT_EQ(r.out, "\nInvalid filename [" + huge + "]\n");
    EXPECT_EQ(r.status, 1);

    // 79 characters are still a name: a new document in a missing folder.
    r = m.run({at_limit}, "F3");
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out, "");
}

// A directory exists but cannot be opened: graphics mode is entered by the
// machine check and left again before the message.
TEST(StartupFailures, DirectoryIsAnIllegalFilename) {
    Machine m;
    std::filesystem::create_directory(m.host("DOCS"));
    RunResult r = m.run({"DOCS"}, "F3");
    EXPECT_EQ(r.out, "\nIllegal filename [DOCS]\n\n");
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(entered_graphics(r));
    EXPECT_EQ(last_mode(r), "mode 3");
}

TEST(StartupFailures, NormalQuitRestoresTextMode) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, "F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(entered_graphics(r));
    EXPECT_EQ(last_mode(r), "mode 3");
    EXPECT_FALSE(m.exists("MEMO.TXT"));   // nothing written without a save
}

}  // namespace
