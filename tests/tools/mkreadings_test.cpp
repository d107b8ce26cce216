// mkreadings on Debian's KANJIDIC: one line per kanji, its first on and kun
// readings as words to be spoken; and a file that is no KANJIDIC refused
// without a table left behind.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tool_run.h"

using namespace tool_test;

namespace {

const char kanjidic[] = "/usr/share/edict/kanjidic";

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string part;
    std::istringstream in(s);
    while (std::getline(in, part, sep)) out.push_back(part);
    if (!s.empty() && s.back() == sep) out.push_back("");
    return out;
}

TEST(MkReadings, EachKanjiOfKanjidicGetsItsOnAndKunReading) {
    if (!fs::exists(kanjidic)) GTEST_SKIP() << "Debian's kanjidic is not installed";
    TempDir dir;
    ToolResult r = run_tool(MKREADINGS_BINARY, {(dir / "readings.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    std::map<std::string, std::pair<std::string, std::string>> table;
    int unread = 0;  // kanji KANJIDIC gives no reading
    std::istringstream in(read_whole_file(dir / "readings.txt"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> f = split(line, '\t');
        ASSERT_EQ(f.size(), 3u) << line;
        // Spoken words: no okurigana dot, no affix dash, no meaning.
        EXPECT_EQ(line.find_first_of(".-{}"), std::string::npos) << line;
        if (f[1].empty() && f[2].empty()) ++unread;
        table[f[0]] = {f[1], f[2]};
    }
    EXPECT_EQ(table.size(), 6355u);
    EXPECT_LE(unread, 10);
    const std::vector<std::vector<std::string>> expected = {
        {"日", "ニチ", "ひ"}, {"本", "ホン", "もと"}, {"語", "ゴ", "かたる"},  // かた.る
        {"亜", "ア", "つぐ"},                                                // つ.ぐ
    };
    for (const auto& e : expected) {
        SCOPED_TRACE(e[0]);
        ASSERT_EQ(table.count(e[0]), 1u);
        EXPECT_EQ(table[e[0]].first, e[1]);
        EXPECT_EQ(table[e[0]].second, e[2]);
    }
}

TEST(MkReadings, AFileThatIsNoKanjidicIsRefused) {
    TempDir dir;
    write_file(dir / "small", "# KANJIDIC\n\xb0\xa1 3021 U4e9c B1 \xa5\xa2 T1 \xa4\xe4 {Asia}\n");  // 亜 ア, や
    ToolResult r = run_tool(MKREADINGS_BINARY, {(dir / "small").string(), (dir / "readings.txt").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("1 kanji"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "readings.txt"));
    EXPECT_NE(run_tool(MKREADINGS_BINARY, {(dir / "missing").string(), (dir / "out").string()}).status, 0);
    EXPECT_NE(run_tool(MKREADINGS_BINARY, {}).status, 0);
}

}  // namespace
