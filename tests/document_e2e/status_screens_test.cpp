// The texts of F4 and F10, the size readout, the limit message and the help
// screen, as the LCD shows them.
#include <gtest/gtest.h>

#include <string>

#include "document_e2e/document_support.h"

namespace {

TEST(StatusScreens, ModeToggles) {
    Machine m;
    Snaps snap(m);
    RunResult r = m.run({"NEW.TXT"}, "F10" + snap.at("k1") + "F10" + snap.at("k2") + "F4" + snap.at("l1") + "F4" +
                                         snap.at("l2") + "F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["k1"].row(6), "【直接】");
    EXPECT_EQ(snap["k2"].row(6), "【かな】");
    EXPECT_EQ(snap["l1"].row(6), "【辞書学習" + full_width("ON") + "】");
    EXPECT_EQ(snap["l2"].row(6), "【辞書学習" + full_width("OFF") + "】");
}

std::string size_row(const std::string& bytes, const std::string& percent) {
    return "【テキストサイズ＝" + full_width(bytes) + "：" + full_width(percent) + "％】";
}

struct SizeCase {
    size_t bytes;
    const char* percent;
};

// The percentage counts the closing line end the editor keeps after the text.
TEST(StatusScreens, SizeReadout) {
    const SizeCase cases[] = {{0, "0"}, {157, "0"}, {158, "1"}, {15997, "99"}, {15998, "100"}, {16000, "100"}};
    for (const SizeCase& c : cases) {
        Machine m;
        Snaps snap(m);
        std::string text;
        while (text.size() < c.bytes) text += "line\r\n";
        text.resize(c.bytes);
        m.write("SIZE.TXT", text);
        RunResult r = m.run({"SIZE.TXT"}, "Ctrl+I" + snap.at("size") + "F3");
        EXPECT_EQ(r.status, 0) << c.bytes << r.err;
        EXPECT_EQ(snap["size"].row(6), size_row(std::to_string(c.bytes), c.percent)) << c.bytes;
        EXPECT_EQ(m.read("SIZE.TXT"), text);
    }
}

// Ctrl+I is a readout, Tab a character: both bytes of the key decide.
TEST(StatusScreens, SizeKeyInsertsNothingButTabDoes) {
    Machine m;
    Snaps snap(m);
    RunResult r = m.run({"NEW.TXT"}, "F10 \"abc\" Ctrl+I" + snap.at("size") + "Tab F3 \"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["size"].row(6), size_row("3", "0"));
    EXPECT_EQ(m.read("NEW.TXT"), "abc\t");
}

TEST(StatusScreens, LimitMessageWaitsAndInsertsNothing) {
    Machine m;
    Snaps snap(m);
    std::string text(16000, 'x');
    m.write("FULL.TXT", text);
    RunResult r = m.run({"FULL.TXT"}, "F10 \"a\"" + snap.at("limit") + "{ \"b\" \"c\" }" + snap.at("after") + "F3");
    EXPECT_EQ(r.status, 0) << r.err;   // unchanged: F3 quits without asking
    EXPECT_EQ(snap["limit"].row(6), "★作成限界です★" + full_width("(Press a key)"));
    EXPECT_EQ(snap["after"].row(6), "");
    EXPECT_EQ(m.read("FULL.TXT"), text);
}

TEST(StatusScreens, HelpScreen) {
    const char* rows[7] = {
        "■■■■■■Ｍｉｂ（ｖ．２．１ＲＡＭ）■■■■■■",
        "Ｆ２　　　　：保存　　　　Ｃｔｒｌ＋Ｃ　：行コピー",
        "Ｆ３　　　　：保存終了　　Ｃｔｒｌ＋Ｄ　：行削除",
        "Ｆ４　　　　：辞書学習　　Ｃｔｒｌ＋Ｖ　：行挿入",
        "Ｆ１０　　　：かな／直接　Ｃｔｒｌ＋Ｉ　：サイズ",
        "Ｃｔｌｒ＋Ｔ：文頭　　　　ＴＡＢ　　　　：カタカナ",
        "Ｃｔｌｒ＋Ｅ：文末　　　　シフト＋ＴＡＢ：全角英数",
    };
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", "hello\r\nworld");
    // Kana mode off, so that a dismissing key that leaked through would be
    // typed into the text and F3 would then ask.
    RunResult r = m.run({"MEMO.TXT"}, "F10 F1" + snap.at("help") + "\"q\"" + snap.at("after") + "F3");
    EXPECT_EQ(r.status, 0) << r.err;
    Screen help = snap["help"];
    ASSERT_TRUE(help.valid);
    for (int row = 0; row < 7; ++row) EXPECT_EQ(help.row(row), rows[row]) << "row " << row;
    EXPECT_FALSE(help.cursor_at(0, 0));
    Screen after = snap["after"];
    EXPECT_EQ(after.row(0), full_width("hello") + "¶");
    EXPECT_EQ(after.row(1), full_width("world") + "¶");
    EXPECT_EQ(after.row(6), "");
    EXPECT_TRUE(after.cursor_at(0, 0));
    EXPECT_EQ(m.read("MEMO.TXT"), "hello\r\nworld");
}

TEST(StatusScreens, HelpKeysTypedAheadAreDropped) {
    Machine m;
    m.write("MEMO.TXT", "abc");
    RunResult r = m.run({"MEMO.TXT"}, "F10 F1 { \"q\" \"r\" \"s\" } F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m.read("MEMO.TXT"), "abc");
}

}  // namespace
