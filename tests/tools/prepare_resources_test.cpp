// scripts/prepare-resources.sh: writes the default font and dictionary
// under MIBR_ROOT when they are missing, and never replaces a dictionary.
#include <gtest/gtest.h>

#include <string>

#include "tool_run.h"

using namespace tool_test;

namespace {

const std::string script = std::string(TEST_SOURCE_DIR) + "/../scripts/prepare-resources.sh";

ToolResult prepare(const TempDir& root) {
    std::string build = fs::path(MKDICT_BINARY).parent_path().parent_path().string();
    return run_tool("/bin/bash", {script, build}, {{"MIBR_ROOT", root.path().string()}});
}

bool debian_data_installed() {
    return fs::exists("/usr/share/fonts/truetype/misaki/misaki_gothic.ttf") &&
           fs::exists("/usr/share/skk/SKK-JISYO.L");
}

}  // namespace

TEST(PrepareResources, WritesWhatIsMissingAndKeepsTheDictionary) {
    if (!debian_data_installed()) GTEST_SKIP() << "fonts-misaki or skkdic is not installed";
    TempDir root;
    ToolResult r = prepare(root);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fs::file_size(root / "c/font/elisa100.fnt"), 55024u);
    ToolResult c = run_tool(MKDICT_BINARY, {"--check", (root / "c/dic/jisyo.idx").string(),
                                            (root / "c/dic/jisyo.dic").string()});
    EXPECT_EQ(c.status, 0) << c.err;
    EXPECT_EQ(read_whole_file(root / "c/dic/jisyo.prd").substr(0, 8), "MIBRPRD1");

    // A dictionary the user has taught is left as it is, and so is a font
    // of their own, whatever the case of its name.
    write_file(root / "c/dic/jisyo.dic", "learned order");
    fs::remove(root / "c/font/elisa100.fnt");
    write_file(root / "c/font/ELISA100.FNT", "own font");
    r = prepare(root);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(read_whole_file(root / "c/dic/jisyo.dic"), "learned order");
    EXPECT_EQ(read_whole_file(root / "c/font/ELISA100.FNT"), "own font");
    EXPECT_FALSE(fs::exists(root / "c/font/elisa100.fnt"));

    // Its index lost: the dictionary is still kept, and the script says so.
    fs::remove(root / "c/dic/jisyo.idx");
    r = prepare(root);
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("jisyo.idx"), std::string::npos) << r.err;
    EXPECT_EQ(read_whole_file(root / "c/dic/jisyo.dic"), "learned order");
    EXPECT_FALSE(fs::exists(root / "c/dic/jisyo.idx"));
}
