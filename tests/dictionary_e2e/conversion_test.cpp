// Converting typed kana through the real program: what the status row shows
// mid-conversion, and what the saved document holds.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// There is one entry in snaps for each SNAP, even when its picture cannot be loaded, so the lists
// compare position by position.
struct Typed {
    RunResult run;
    std::string saved;                  // UTF-8
    std::vector<std::string> snaps;     // row 6 at each SNAP, UTF-8
};

// Types the script into a new document with the dictionary, then saves and
// quits; every SNAP in the script captures the status row.
Typed type(const std::vector<std::string>& dictionary, std::string script) {
    Machine m;
    m.install_dictionary(make_dictionary(dictionary));
    std::vector<std::string> files;
    // SNAP becomes "snap:" and a file name, numbered from 0 in script order. The replacement word
    // is in lower case, so the next search moves on to the following SNAP.
    for (size_t at; (at = script.find("SNAP")) != std::string::npos;) {
        files.push_back(m.root() + "/snap" + std::to_string(files.size()) + ".pbm");
        script.replace(at, 4, "snap:" + files.back());
    }
    Typed t;
    t.run = m.run({"CONV.TXT"}, script + " F2 \"y\" F3");
    // A run that never wrote the file leaves saved empty, and the comparison with the expected
    // text then fails.
    if (m.exists("CONV.TXT")) t.saved = utf8(m.read("CONV.TXT"));
    for (const std::string& f : files) {
        Screen s = Screen::load(f);
        t.snaps.push_back(s.valid ? s.row(6) : "(no snap)");
    }
    return t;
}

// かんじ stands on two lines, and the walk goes from 幹事, the last of the first line, on to 監事 in the
// second.
const std::vector<std::string> dictionary = {
    "かな /仮名/",
    "か /蚊/課/",
    "かk /書/",
    "かく /格/核/角/画/",
    "かんじ /漢字/感じ/幹事/",
    "かんじ /監事/",
};

TEST(Conversion, StatusRowAndDocument) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> snaps;
        std::string saved;
    };
    // The first Space opens the conversion on the first candidate, so n spaces show candidate n:
    // for kaki the fourth shows the kana and the fifth is back at 書き. The row shows the text with
    // ＿ after it and is empty once Enter has put the text into the document. The bytes 93 FA are 日
    // in Shift-JIS; 93 alone is only a lead byte and inserts nothing.
    const std::vector<Case> cases = {
        {"the first candidate, then Enter", "\"kana\" Space SNAP Enter SNAP", {"仮名＿", ""}, "仮名"},
        {"the stem shrinks to one kana, okuri reading first", "\"kaki\" Space SNAP Space SNAP Enter",
         {"書き＿", "蚊き＿"}, "蚊き"},
        {"space after the last of every stem, then over again",
         "\"kaki\" Space Space Space Space SNAP Space SNAP Enter", {"かき＿", "書き＿"}, "書き"},
        {"continuation line of the same reading",
         "\"kanji\" Space Space Space SNAP Space SNAP Enter", {"幹事＿", "監事＿"}, "監事"},
        {"Up on the first candidate keeps it", "\"kaku\" Space Up SNAP Enter", {"格＿"}, "格"},
        {"space, space, Up, space on four candidates",
         "\"kaku\" Space Space SNAP Space SNAP Up SNAP Space SNAP Enter", {"核＿", "角＿", "核＿", "格＿"},
         "格"},
        {"Left and Right change the stem", "\"kaku\" Space Left SNAP Right SNAP Enter",
         {"書く＿", "格＿"}, "格"},
        {"Left at one piece, Right at all of them: ignored",
         "\"kaku\" Space Left Left SNAP Right Right SNAP Enter", {"書く＿", "格＿"}, "格"},
        {"a letter commits and starts the next kana", "\"kana\" Space \"k\" SNAP \"a\" Enter", {"ｋ＿"},
         "仮名か"},
        {"Esc keeps the kana", "\"kana\" Space Esc SNAP Enter", {"かな＿"}, "かな"},
        // An input method types a double-byte character as two bytes at once.
        {"a double-byte character commits and follows", "\"kana\" Space { key:00:93 key:00:FA } SNAP \"a\" Enter",
         {""}, "仮名日あ"},
        {"a lone lead byte commits and is dropped", "\"kana\" Space key:00:93 SNAP \"a\" Enter", {""}, "仮名あ"},
        {"a reading nothing knows", "\"nume\" Space SNAP Enter", {"ぬめ＿"}, "ぬめ"},
        {"the learned candidate is offered first", "\"kaku\" Space Space Space Enter \"kaku\" Space SNAP Enter",
         {"角＿"}, "角角"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // type() builds a new Machine, so what one case learns cannot change the candidates of the
        // next.
        Typed t = type(dictionary, c.keys);
        EXPECT_EQ(t.run.status, 0) << t.run.describe();
        EXPECT_EQ(t.snaps, c.snaps);
        EXPECT_EQ(t.saved, c.saved);
    }
}

// What the kana line hands over: a final n as ん, and long compositions
// whole, whether converted or left as kana.
TEST(Conversion, TheWholeCompositionIsConverted) {
    std::string a16(16, 'a'), a17(17, 'a'), a18(18, 'a'), aa16, aa17, aa18;
    for (int i = 0; i < 18; ++i) aa18 += "あ";
    // あ takes three bytes in UTF-8, so the cuts are made at multiples of three.
    aa17 = aa18.substr(0, 17 * 3);
    aa16 = aa18.substr(0, 16 * 3);
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> snaps;
        std::string saved;
    };
    // In Shift-JIS each kana takes two bytes: 18 あ and じゃ make 36 + 4 = 40, and after か, 17 あ and
    // じゃ make 34 + 4 = 38 bytes of rest. In the last case the unfinished ts is not shown in the
    // row and does not join the later i, which gives い by itself.
    const std::vector<Case> cases = {
        {"a final n is converted with the kana", "\"kan\" Space SNAP Enter", {"蚊ん＿"}, "蚊ん"},
        {"a lone final n", "\"n\" Space SNAP Enter", {"ん＿"}, "ん"},
        {"the ん stays after Esc", "\"kan\" Space Esc SNAP \"a\" Enter", {"かん＿"}, "かんあ"},
        {"Backspace after the conversion takes the ん", "\"kan\" Space BS SNAP Enter", {"か＿"}, "か"},
        {"40 bytes no reading knows, shown and inserted whole", "\"" + a18 + "ja\" Space SNAP Enter",
         {aa18 + "じゃ＿"}, aa18 + "じゃ"},
        {"a candidate with 38 bytes of rest", "\"ka" + a17 + "ja\" Space SNAP Enter",
         {"蚊" + aa17 + "じゃ＿"}, "蚊" + aa17 + "じゃ"},
        {"a full line converted, then a letter", "\"kana" + a16 + "ts\" Space SNAP \"i\" Enter",
         {"仮名" + aa16 + "＿"}, "仮名" + aa16 + "い"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Typed t = type(dictionary, c.keys);
        EXPECT_EQ(t.run.status, 0) << t.run.describe();
        EXPECT_EQ(t.snaps, c.snaps);
        EXPECT_EQ(t.saved, c.saved);
    }
}

}  // namespace
