// Every installed program answers --help and --version on standard output
// with status 0, and writes no file where it runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_info.h"
#include "tool_run.h"

using namespace tool_test;

namespace {

struct Program {
    const char* binary;
    const char* usage;    // how its help starts
    const char* version;  // what --version prints
};

const Program programs[] = {
    {MIBR_BINARY, "Usage: mibr [OPTION]... DOCUMENT\n", "mibr " MIBR_VERSION "\n"},
    {FONTCUT_BINARY, "Usage: fontcut\n", "fontcut (mibr) " MIBR_VERSION "\n"},
#ifdef MKFONT_BINARY
    {MKFONT_BINARY, "Usage: mibr-mkfont OUT [FONT]\n", "mkfont (mibr) " MIBR_VERSION "\n"},
#endif
#ifdef MKDICT_BINARY
    {MKDICT_BINARY, "Usage: mibr-mkdict [--lexicon DIR | --source-order] OUTDIR [SKK-FILE...]\n",
     "mkdict (mibr) " MIBR_VERSION "\n"},
#endif
};

// Runs binary with args in the empty folder dir.
ToolResult run_in(const TempDir& dir, const std::string& binary, const std::vector<std::string>& args) {
    std::vector<std::string> sh = {"-c", "cd \"$0\" && exec \"$@\"", dir.path().string(), binary};
    sh.insert(sh.end(), args.begin(), args.end());
    return run_tool("/bin/sh", sh, {{"MIBR_ROOT", (dir / "root").string()}});
}

bool empty(const TempDir& dir) { return fs::is_empty(dir.path()); }

}  // namespace

TEST(ToolInformation, HelpAndVersionAnswerAndWriteNothing) {
    for (const Program& p : programs) {
        TempDir dir;
        ToolResult help = run_in(dir, p.binary, {"--help"});
        EXPECT_EQ(help.status, 0) << p.binary << "\n" << help.err;
        EXPECT_EQ(help.out.rfind(p.usage, 0), 0u) << p.binary << "\n" << help.out;
        EXPECT_NE(help.out.find("--help | --version"), std::string::npos) << p.binary << "\n" << help.out;
        EXPECT_EQ(help.err, "") << p.binary;
        ToolResult version = run_in(dir, p.binary, {"--version"});
        EXPECT_EQ(version.status, 0) << p.binary << "\n" << version.err;
        EXPECT_EQ(version.out, p.version) << p.binary;
        EXPECT_EQ(version.err, "") << p.binary;
        EXPECT_TRUE(empty(dir)) << p.binary << " wrote a file";
    }
}

#ifdef MKFONT_BINARY
// mkfont's only arguments are file names: an option it does not know is
// refused rather than written as a font named like it.
TEST(ToolInformation, MkfontRefusesAnUnknownOption) {
    for (const char* option : {"-h", "--halp", "-"}) {
        TempDir dir;
        ToolResult r = run_in(dir, MKFONT_BINARY, {option});
        EXPECT_EQ(r.status, 2) << option << "\n" << r.err;
        EXPECT_NE(r.err.find("usage: mkfont OUT [FONT]"), std::string::npos) << option << "\n" << r.err;
        EXPECT_TRUE(empty(dir)) << option;
    }
}
#endif
