// An installed tree moved anywhere (cmake --install --prefix P): mibr reads
// its default font and dictionary from ../share/mibr beside its own
// executable and names its README in ../share/doc/mibr, not the folders of
// the prefix it was configured for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host_files.h"
#include "support/harness.h"

namespace fs = std::filesystem;

TEST(RelocatedInstall, FindsItsDataBesideItsOwnExecutable) {
    Machine m;
    const fs::path base = fs::path(m.cwd()).parent_path();
    const fs::path tree = base / "moved tree";
    fs::create_directories(tree / "bin");
    fs::copy_file(MIBR_BINARY, tree / "bin/mibr");
    Dictionary d = make_dictionary(default_dictionary_lines());
    put_file(tree / "share/mibr/font/elisa100.fnt", test_font_bytes());
    put_file(tree / "share/mibr/dic/jisyo.idx", d.idx);
    put_file(tree / "share/mibr/dic/jisyo.dic", d.dic);
    put_file(tree / "share/doc/mibr/README.md", "# mibr\n");
    // Started through a link elsewhere, as a user's ~/bin/mibr would be.
    fs::create_directories(base / "links");
    fs::create_symlink(tree / "bin/mibr", base / "links/mibr");
    const std::map<std::string, std::string> user = {{"MIBR_ROOT", ""},
                                                     {"XDG_DATA_HOME", (base / "data").string()}};

    for (const fs::path& program : {tree / "bin/mibr", base / "links/mibr"}) {
        RunResult help = m.run_program(program.string(), {"--help"}, user);
        EXPECT_EQ(help.status, 0) << help.describe();
        EXPECT_NE(help.out.find("  d:  " + (tree / "share/mibr").string() +
                                " (the default font and dictionary, read only)\n"),
                  std::string::npos)
            << program << "\n" << help.out;
        EXPECT_NE(help.out.find("README: " + (tree / "share/doc/mibr/README.md").string() + "\n"),
                  std::string::npos)
            << program << "\n" << help.out;
    }

    // A first start: the user's own dictionary is copied from the moved
    // tree, and the font is read from it.
    const fs::path keys = base / "keys";
    put_file(keys, "F10 \"hi\" F2 \"y\" F3\n");
    std::map<std::string, std::string> run = user;
    run["MIBR_FRONTEND"] = "script";
    run["MIBR_KEYS"] = keys.string();
    RunResult r = m.run_program((tree / "bin/mibr").string(), {"MEMO.TXT"}, run);
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(file_text(fs::path(m.cwd()) / "MEMO.TXT"), "hi") << r.describe();
    EXPECT_EQ(file_text(base / "data/mibr/c/dic/jisyo.dic"), d.dic) << r.describe();
}
