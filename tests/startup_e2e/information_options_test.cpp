// --help and --version are answered before the editor starts: no font, no
// dictionary, no front end needed; and the version is the one of the
// project's build and of debian/changelog.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "build_info.h"
#include "support/harness.h"

namespace {

TEST(InformationOptions, AreAnsweredBeforeTheEditorStarts) {
    Machine m;
    m.remove("c:\\font\\elisa100.fnt");
    m.remove("c:\\dic\\jisyo.dic");
    RunResult version = m.run({"--version"}, "");
    EXPECT_EQ(version.status, 0) << version.describe();
    EXPECT_EQ(version.out, "mibr " MIBR_VERSION "\n");
    EXPECT_EQ(version.err, "");
    EXPECT_TRUE(version.trace.empty()) << version.describe();

    RunResult help = m.run({"--help"}, "");
    EXPECT_EQ(help.status, 0) << help.describe();
    EXPECT_EQ(help.out.rfind("Usage: mibr [OPTION]... DOCUMENT\n", 0), 0u) << help.out;
    // This build is not installed: it names its own drives and the manual
    // in the sources, not the folders of an installed mibr.
    EXPECT_NE(help.out.find("  c:  " + m.root() + "/c\n  a:  " + m.root() + "/a\n  d:  " + m.root() + "/d\n"),
              std::string::npos)
        << help.out;
    EXPECT_NE(help.out.find("docs/manual.md"), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find(MIBR_SYSTEM_DATA_DIR), std::string::npos) << help.out;
    EXPECT_EQ(help.out.find(MIBR_DOC_DIR), std::string::npos) << help.out;
    EXPECT_TRUE(help.trace.empty()) << help.describe();
}

// After "--" every word is a document's name, one that looks like an
// option too.
TEST(InformationOptions, AfterTwoDashesANameIsTheEditorsDocumentName) {
    Machine m;
    RunResult r = m.run({"--", "-HELP"}, "F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.out.find("Usage"), std::string::npos) << r.describe();
    EXPECT_FALSE(r.trace.empty()) << "the editor ran";
}

TEST(Version, DebianChangelogCarriesTheProjectVersion) {
    std::ifstream f(TEST_SOURCE_DIR "/../debian/changelog");
    ASSERT_TRUE(f) << "no debian/changelog";
    std::string first;
    std::getline(f, first);
    EXPECT_EQ(first.rfind("mibr (" MIBR_VERSION ") ", 0), 0u)
        << "debian/changelog starts \"" << first << "\"; CMakeLists.txt has VERSION " MIBR_VERSION;
}

// The release's other records of its version: NEWS's newest entry and the
// AppStream metainfo's newest release.
TEST(Version, NewsAndTheMetainfoCarryTheProjectVersion) {
    std::ifstream news(TEST_SOURCE_DIR "/../NEWS");
    ASSERT_TRUE(news) << "no NEWS";
    std::string line;
    while (std::getline(news, line) && (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0])))) {
    }
    EXPECT_EQ(line.rfind(MIBR_VERSION " (", 0), 0u) << "NEWS's newest entry is \"" << line << "\"";

    std::ifstream metainfo(TEST_SOURCE_DIR "/../desktop/org.example.mibr.metainfo.xml");
    ASSERT_TRUE(metainfo) << "no metainfo";
    std::string text((std::istreambuf_iterator<char>(metainfo)), std::istreambuf_iterator<char>());
    size_t release = text.find("<release version=\"");
    ASSERT_NE(release, std::string::npos);
    EXPECT_EQ(text.substr(release + 18, std::strlen(MIBR_VERSION) + 1), MIBR_VERSION "\"")
        << "the metainfo's newest release is not " MIBR_VERSION;
}

}  // namespace
