// mkpredict on a small segmented text: the words and runs of words written
// at least twice, under their hiragana readings, what follows them, and a
// file the editor offers them from.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"
#include "tool_run.h"

using namespace tool_test;

namespace {

// mecab's output for 会議の資料を見る。 (twice) and 会社に行く。
std::string segmented() {
    const std::string a =
        "会議\t名詞,サ変接続,*,*,*,*,会議,カイギ,カイギ\n"
        "の\t助詞,連体化,*,*,*,*,の,ノ,ノ\n"
        "資料\t名詞,一般,*,*,*,*,資料,シリョウ,シリョー\n"
        "を\t助詞,格助詞,一般,*,*,*,を,ヲ,ヲ\n"
        "見る\t動詞,自立,*,*,一段,基本形,見る,ミル,ミル\n"
        "。\t記号,句点,*,*,*,*,。,。,。\n"
        "EOS\n";
    const std::string b =
        "会社\t名詞,一般,*,*,*,*,会社,カイシャ,カイシャ\n"
        "に\t助詞,格助詞,一般,*,*,*,に,ニ,ニ\n"
        "行く\t動詞,自立,*,*,五段・カ行促音便,基本形,行く,イク,イク\n"
        "EOS\n";
    return a + a + b;
}

std::vector<std::string> lines_of(const std::string& s) {
    std::vector<std::string> out;
    size_t p = 0;
    for (size_t q; (q = s.find('\n', p)) != std::string::npos; p = q + 1) out.push_back(s.substr(p, q - p));
    return out;
}

bool has(const std::vector<std::string>& lines, const std::string& utf8_line) {
    for (const std::string& l : lines)
        if (l == sjis(utf8_line)) return true;
    return false;
}

TEST(MkPredict, WordsTheirRunsAndWhatFollowsThem) {
    TempDir dir;
    write_file(dir / "text.mecab", segmented());
    ToolResult r = run_tool(MKPREDICT_BINARY, {"--no-lexicon", dir.path().string(), (dir / "text.mecab").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string prd = read_whole_file(dir / "jisyo.prd");
    ASSERT_GT(prd.size(), 20u);
    EXPECT_EQ(prd.substr(0, 8), "MIBRPRD1");
    const size_t records = static_cast<uint8_t>(prd[8]) | static_cast<uint8_t>(prd[9]) << 8;
    std::vector<std::string> lines = lines_of(prd.substr(20 + 6 * records));
    // Written twice: offered, alone and with what follows, ranked.
    EXPECT_TRUE(has(lines, "かいぎ 会議 D"));
    EXPECT_TRUE(has(lines, "かいぎの 会議の D"));
    EXPECT_TRUE(has(lines, "しりょうをみる 資料を見る D"));
    // Written once, or a single kana: left out.
    EXPECT_EQ(prd.find(sjis("会社")), std::string::npos);
    EXPECT_FALSE(has(lines, "の の D"));
    // What follows 会議 and 資料を; the full stop ends the runs.
    EXPECT_TRUE(has(lines, "会議\t/の の/の資料 のしりょう/の資料を のしりょうを/"));
    EXPECT_EQ(prd.find(sjis("見る。")), std::string::npos);

    // The editor offers them.
    Machine m;
    m.write("c:\\dic\\jisyo.prd", prd);
    RunResult run = m.run({"P.TXT"}, "F5 \"kai\" snap:" + m.root() + "/s.pbm Esc F3");
    EXPECT_EQ(run.status, 0) << run.describe();
    Screen s = Screen::load(m.root() + "/s.pbm");
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.row(6).substr(0, std::string("かい＿１会議").size()), "かい＿１会議");
}

TEST(MkPredict, NothingToOfferIsRefused) {
    TempDir dir;
    write_file(dir / "empty.mecab", "EOS\n");
    ToolResult r = run_tool(MKPREDICT_BINARY, {"--no-lexicon", dir.path().string(), (dir / "empty.mecab").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no word"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir / "jisyo.prd"));
}

}  // namespace
