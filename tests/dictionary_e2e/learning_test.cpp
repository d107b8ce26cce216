// Learning through the real program: with F4 the committed candidate's new
// order is written into jisyo.dic at the line's place, at the same length.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

const std::vector<std::string> lines = {
    "かき /柿/",
    "かく /格/核/角/画/",
    "かくご /覚悟/",
    "にほん /日本/二本/",
};

std::string replaced(std::string dic, const std::string& utf8_old, const std::string& utf8_new) {
    std::string o = sjis(utf8_old), n = sjis(utf8_new);
    size_t at = dic.find(o);
    EXPECT_NE(at, std::string::npos);
    EXPECT_EQ(o.size(), n.size());
    if (at != std::string::npos) dic.replace(at, o.size(), n);
    return dic;
}

TEST(Learning, WithF4TheLineIsRewrittenInPlace) {
    Machine m;
    Dictionary d = make_dictionary(lines);
    m.install_dictionary(d);
    RunResult r = m.run({"L.TXT"}, "F4 \"kaku\" Space Space Space Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(utf8(m.read("L.TXT")), "画");
    std::string after = m.read("c:\\dic\\jisyo.dic");
    EXPECT_EQ(after.size(), d.dic.size());
    EXPECT_EQ(after, replaced(d.dic, "かく /格/核/角/画/", "かく /画/格/核/角/"));
    // The next run offers it first.
    RunResult again = m.run({"M.TXT"}, "\"kaku\" Space Enter F2 \"y\" F3");
    EXPECT_EQ(again.status, 0) << again.describe();
    EXPECT_EQ(utf8(m.read("M.TXT")), "画");
}

TEST(Learning, F4TwiceTurnsWritingOff) {
    Machine m;
    Dictionary d = make_dictionary(lines);
    m.install_dictionary(d);
    RunResult r = m.run({"L.TXT"}, "F4 F4 \"kaku\" Space Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(m.read("c:\\dic\\jisyo.dic"), d.dic);
}

TEST(Learning, WithLearningOffTheOrderLastsOnlyWhileTheStretchStays) {
    Machine m;
    Dictionary d = make_dictionary(lines);
    m.install_dictionary(d);
    // 角 learned; かく again offers it first; then にほん loads another
    // stretch, and かく offers 格 first again.
    RunResult r = m.run({"L.TXT"},
                        "\"kaku\" Space Space Space Enter \"kaku\" Space Enter \"nihonn\" Space Enter "
                        "\"kaku\" Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(utf8(m.read("L.TXT")), "角角日本格");
    EXPECT_EQ(m.read("c:\\dic\\jisyo.dic"), d.dic);
}

TEST(Learning, OnlyTheLineLearnedOnChangesAmongDamagedStretches) {
    // The index claims the か stretch runs past the file's end, and the file
    // ends without a LF; learning still rewrites that one line only.
    Machine m;
    std::string dic = sjis("かく /格/核/角/\nかくご /覚悟/\nにほん /日本/二本/");
    std::string idx;
    auto record = [&idx](unsigned key, unsigned offset) {
        idx += static_cast<char>(key & 0xFF);
        idx += static_cast<char>(key >> 8);
        for (int i = 0; i < 4; ++i) idx += static_cast<char>((offset >> (8 * i)) & 0xFF);
    };
    const unsigned ni = static_cast<unsigned>(dic.find(sjis("にほん")));
    record(0x82A9, 0);          // か
    record(0x82C9, ni);         // に
    record(0xFFFF, static_cast<unsigned>(dic.size()) + 4000);
    m.install_dictionary(Dictionary{idx, dic});
    RunResult r = m.run({"L.TXT"}, "F4 \"kaku\" Space Space Space Enter \"nihonn\" Space Space Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(utf8(m.read("L.TXT")), "角二本");
    std::string want = replaced(dic, "かく /格/核/角/", "かく /角/格/核/");
    want = replaced(want, "にほん /日本/二本/", "にほん /二本/日本/");
    EXPECT_EQ(m.read("c:\\dic\\jisyo.dic"), want);
}

}  // namespace
