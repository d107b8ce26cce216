// Full-width widening and the hiragana/katakana switch.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kana/kana_input.h"
#include "support/harness.h"

namespace {

// Checks two in-place rewrites of Shift-JIS text. widen_text works on a caller's buffer, here 64
// bytes because the text can double in length; toggle_katakana works on KanaInputLine, so
// set_kana_text must load the text and its length first. Most toggle tests switch twice to show
// that the second call restores the original.
std::string widened(const std::string& s) {
    char buffer[64] = {};
    std::memcpy(buffer, s.data(), s.size());
    widen_text(buffer);
    return buffer;
}

TEST(WidenText, TypedCharactersBecomeFullWidthAndKanaStay) {
    struct Case {
        std::string in;
        std::string out_utf8;
    };
    const Case cases[] = {
        {"abc1", "ａｂｃ１"},
        {"AZ09", "ＡＺ０９"},
        {sjis("か") + "q" + sjis("な"), "かｑな"},
        {"-\\~`", "－￥～‘"},
        {"!?@", "！？＠"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(utf8(widened(c.in)), c.out_utf8) << c.in;
}

// The limit counts bytes before widening: 17 letters grow to 34 bytes, while 18 stay as they are.
TEST(WidenText, SeventeenBytesAreWidenedEighteenAreLeftAlone) {
    std::string seventeen(17, 'q');
    std::string wide;
    for (int i = 0; i < 17; ++i) wide += "ｑ";
    EXPECT_EQ(utf8(widened(seventeen)), wide);
    std::string eighteen(18, 'q');
    EXPECT_EQ(widened(eighteen), eighteen);
    // Nine kana are 18 bytes: left alone as well, which changes nothing.
    std::string kana = sjis("あいうえおかきくけ");
    EXPECT_EQ(widened(kana), kana);
}

// A byte with no wider form that is not a lead byte stands alone; a lead
// byte at the very end takes nothing past the string's end.
TEST(WidenText, BytesWithoutAWiderForm) {
    EXPECT_EQ(widened("\x7f" "a"), "\x7f" + sjis("ａ"));
    EXPECT_EQ(widened("a\x82"), sjis("ａ") + "\x82");
}

// Clearing first terminates the text and removes any longer one left by an earlier test; s must be
// shorter than the array.
void set_kana_text(const std::string& s) {
    std::memset(KanaInputLine.kana_text, 0, sizeof KanaInputLine.kana_text);
    std::memcpy(KanaInputLine.kana_text, s.data(), s.size());
    KanaInputLine.kana_bytes = static_cast<uint16_t>(s.size());
}

TEST(ToggleKatakana, SwapsHiraganaAndKatakanaOnly) {
    set_kana_text(sjis("きゃっとーん、") + "k" + sjis("ぁ"));
    toggle_katakana();
    EXPECT_EQ(std::string(KanaInputLine.kana_text), sjis("キャットーン、") + "k" + sjis("ァ"));
    toggle_katakana();
    EXPECT_EQ(std::string(KanaInputLine.kana_text), sjis("きゃっとーん、") + "k" + sjis("ぁ"));
}

// Both forms of ゔ take two bytes, so the text keeps its length.
TEST(ToggleKatakana, VuBecomesKatakanaVuAndBack) {
    set_kana_text("\x82\xf2" + sjis("ぁ"));
    toggle_katakana();
    EXPECT_EQ(std::string(KanaInputLine.kana_text), sjis("ヴァ"));
    toggle_katakana();
    EXPECT_EQ(std::string(KanaInputLine.kana_text), "\x82\xf2" + sjis("ぁ"));
}

// Two か fill 4 bytes, but with kana_bytes at 2 only the first is switched: the count ends the
// walk, not the terminator.
TEST(ToggleKatakana, StopsAtKanaBytes) {
    set_kana_text(sjis("かか"));
    KanaInputLine.kana_bytes = 2;
    toggle_katakana();
    EXPECT_EQ(std::string(KanaInputLine.kana_text), sjis("カか"));
}

}  // namespace
