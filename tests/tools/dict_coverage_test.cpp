// dict_coverage on MeCab output written here (a stand-in mecab prints it),
// against a small full dictionary and a small editor dictionary.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "text_codes.h"
#include "tool_run.h"

using namespace tool_test;

namespace {

// A stand-in for mecab that prints output whatever it is given.
fs::path fake_mecab(const TempDir& dir, const std::string& output) {
    fs::path out = dir / "mecab.out", prog = dir / "mecab";
    write_file(out, output);
    write_file(prog, "#!/bin/sh\ncat >/dev/null\nexec cat '" + out.string() + "'\n");
    chmod(prog.c_str(), 0755);
    return prog;
}

std::string mecab_line(const std::string& surface, const std::string& pos, const std::string& reading) {
    return surface + "\t" + pos + ",*,*,*,*,*," + surface + "," + reading + "," + reading + "\n";
}

// An editor dictionary of one stretch per first character, from UTF-8 lines
// given in order.
void write_editor_dictionary(const fs::path& dir, const std::vector<std::string>& lines) {
    fs::create_directories(dir);
    std::string dic, idx;
    unsigned key = 0;
    auto record = [&](unsigned k, std::size_t offset) {
        idx += static_cast<char>(k & 0xff);
        idx += static_cast<char>(k >> 8);
        for (int i = 0; i < 4; ++i) idx += static_cast<char>((offset >> (8 * i)) & 0xff);
    };
    for (const std::string& l : lines) {
        std::string s = to_sjis(l) + "\n";
        unsigned k = static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]);
        if (k != key) record(key = k, dic.size());
        dic += s;
    }
    record(0, dic.size());
    write_file(dir / "jisyo.idx", idx);
    write_file(dir / "jisyo.dic", dic);
}

}  // namespace

TEST(DictCoverage, CountsTheWordsAsSkkFilesThem) {
    TempDir dir;
    std::string out = mecab_line("今日", "名詞", "キョウ") + mecab_line("は", "助詞", "ハ") +
                      mecab_line("本", "名詞", "ホン") + mecab_line("を", "助詞", "ヲ") +
                      mecab_line("書い", "動詞", "カイ") + mecab_line("た", "助動詞", "タ") +
                      mecab_line("。", "記号", "。") + "EOS\n" +
                      mecab_line("取り扱い", "名詞", "トリアツカイ") + mecab_line("書い", "動詞", "カイ") +
                      mecab_line("本", "名詞", "ホン") + mecab_line("本", "名詞", "ホン") +
                      mecab_line("ひらがな", "名詞", "ヒラガナ") +   // no kanji: not counted
                      "謎語\t名詞,固有名詞,組織,*,*,*,*\n" +              // unknown word: no reading
                      mecab_line("日本", "名詞", "ニッポン") + "EOS\n";
    fs::path mecab = fake_mecab(dir, out);
    // The full dictionary knows every word; the editor's lacks 日本 under
    // にっぽん and shows 本 second.
    write_file(dir / "L", euc(";; okuri-ari entries.\nかi /書/買/\n;; okuri-nasi entries.\n"
                              "きょう /今日/京/\nとりあつかi /取り扱/\nにっぽん /日本/\nほん /本/品/\n"));
    write_editor_dictionary(dir / "dic", {"かi /書/買/", "きょう /今日/", "とりあつかi /取り扱/", "ほん /品/本/"});
    write_file(dir / "text.txt", "unused: the stand-in prints its output\n");

    ToolResult r = run_tool(DICT_COVERAGE_BINARY, {"--mecab", mecab.string(), "--full", (dir / "L").string(), "--dic",
                                                   "small=" + (dir / "dic").string(), "--losses", "5",
                                                   (dir / "text.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // 8 occurrences: 今日, 本 ×3, 書い ×2 (かi), 取り扱い (とりあつかi), 日本.
    EXPECT_NE(r.out.find("1 files: 8 occurrences of 5 distinct words"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("| 100.00% | 100.00% | 100.00% | 100.00% | 100.00% | 100.00% |"), std::string::npos) << r.out;
    // small: 7 of 8 found, 4 first (今日, 書 ×2, 取り扱), 7 within three, 4 of
    // 5 distinct words.
    EXPECT_NE(r.out.find("| small | " + std::to_string(to_sjis("かi /書/買/\nきょう /今日/\nとりあつかi /取り扱/\nほん /品/本/\n").size()) +
                         " | 87.50% | 50.00% | 87.50% | 80.00% | 87.50% | 80.00% |"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("     3 ほん /本/ shown 2\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("     1 にっぽん /日本/ missing\n"), std::string::npos) << r.out;
}

TEST(DictCoverage, SaysWhatIsMissing) {
    TempDir dir;
    write_file(dir / "text.txt", "x\n");
    ToolResult r = run_tool(DICT_COVERAGE_BINARY, {"--mecab", (dir / "no-mecab").string(), "--full",
                                                   "/dev/null", (dir / "text.txt").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot run"), std::string::npos) << r.err;
    r = run_tool(DICT_COVERAGE_BINARY, {"--dic", (dir / "none").string(), (dir / "text.txt").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
    EXPECT_EQ(run_tool(DICT_COVERAGE_BINARY, {}).status, 2);
}

// The real MeCab, when it is installed, splits an inflected verb as the
// readings expect.
TEST(DictCoverage, RealMecab) {
    if (!fs::exists("/var/lib/mecab/dic/ipadic-utf8/sys.dic") || run_tool("/bin/sh", {"-c", "command -v mecab"}).status != 0)
        GTEST_SKIP() << "mecab and mecab-ipadic-utf8 are not installed";
    TempDir dir;
    write_file(dir / "L", euc("かi /書/\nほん /本/\n"));
    write_file(dir / "text.txt", "本を書いた。\n");
    ToolResult r = run_tool(DICT_COVERAGE_BINARY, {"--full", (dir / "L").string(), (dir / "text.txt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("1 files: 2 occurrences of 2 distinct words"), std::string::npos) << r.out;
}
