// The terminal's character set: which locale names which set, and the
// conversion at the terminal's two edges.
#include "platform/linux/terminal/terminal_charset.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(TerminalCharset, TheLocalesSetChoosesTheTerminals) {
    const struct {
        const char* set;
        TerminalEncoding encoding;
        bool assumed;
    } cases[] = {
        {"UTF-8", TerminalEncoding::utf8, false},          {"utf8", TerminalEncoding::utf8, false},
        {"", TerminalEncoding::utf8, false},               {"EUC-JP", TerminalEncoding::euc_jp, false},
        {"eucJP", TerminalEncoding::euc_jp, false},        {"ujis", TerminalEncoding::euc_jp, false},
        {"SHIFT_JIS", TerminalEncoding::shift_jis, false}, {"SJIS", TerminalEncoding::shift_jis, false},
        {"CP932", TerminalEncoding::shift_jis, false},     {"ANSI_X3.4-1968", TerminalEncoding::utf8, true},
        {"ISO-8859-1", TerminalEncoding::utf8, true},      {"EUC-KR", TerminalEncoding::utf8, true},
    };
    for (const auto& c : cases) {
        bool assumed = !c.assumed;
        EXPECT_EQ(terminal_encoding_for(c.set, &assumed), c.encoding) << c.set;
        EXPECT_EQ(assumed, c.assumed) << c.set;
    }
}

// The first of LC_ALL, LC_CTYPE and LANG that is set names the locale; a
// locale the system lacks still tells its set by its name.
TEST(TerminalCharset, TheFirstLocaleVariableSetIsRead) {
    const char* const names[] = {"LC_ALL", "LC_CTYPE", "LANG"};
    std::string kept[3];
    bool had[3];
    for (int i = 0; i < 3; ++i) {
        const char* v = std::getenv(names[i]);
        had[i] = v != nullptr;
        if (v) kept[i] = v;
    }
    setenv("LC_ALL", "", 1);
    setenv("LC_CTYPE", "xx_XX.eucJP", 1);
    setenv("LANG", "C.UTF-8", 1);
    EXPECT_EQ(locale_character_set(), "eucJP");
    unsetenv("LC_CTYPE");
    EXPECT_EQ(locale_character_set(), "UTF-8");
    setenv("LANG", "C", 1);
    EXPECT_EQ(locale_character_set(), "ANSI_X3.4-1968");
    unsetenv("LANG");
    unsetenv("LC_ALL");
    EXPECT_EQ(locale_character_set(), "");
    for (int i = 0; i < 3; ++i)
        if (had[i]) setenv(names[i], kept[i].c_str(), 1);
}

TEST(TerminalCharset, ConvertsBothWaysAndKeepsEscapeSequences) {
    TerminalCharset euc;
    ASSERT_TRUE(euc.use(TerminalEncoding::euc_jp));
    ASSERT_TRUE(euc.converts());
    // ASCII and its sequences as they are; kana, kanji, half-width kana,
    // both tildes; a character the set lacks, and a byte that is no
    // UTF-8, as 〓.
    EXPECT_EQ(euc.out("\x1b[2;5H\u65E5\u672C|\uFF71\u301C\uFF5E\U0001F600x\u0E01\xFF"),
              "\x1b[2;5H\xC6\xFC\xCB\xDC|\x8E\xB1\xA1\xC1\xA1\xC1\xA2\xAEx\xA2\xAE\xA2\xAE");
    std::string typed;
    euc.in("\x1b[A\xA4", 4, typed);  // か cut after its first byte
    EXPECT_EQ(typed, "\x1b[A");
    euc.in("\xAB\x8E", 2, typed);
    euc.in("\xB1\xFF" "a", 3, typed);  // FFh begins no character
    EXPECT_EQ(typed, "\x1b[A\u304B\uFF71\uFFFD" "a");

    TerminalCharset sjis;
    ASSERT_TRUE(sjis.use(TerminalEncoding::shift_jis));
    EXPECT_EQ(sjis.out("\u65E5\u2460\uFF71"), "\x93\xFA\x87\x40\xB1");
    typed.clear();
    sjis.in("\x82", 1, typed);
    sjis.in("\xA9\x81\x60", 3, typed);
    EXPECT_EQ(typed, "\u304B\uFF5E");

    TerminalCharset utf8;
    ASSERT_TRUE(utf8.use(TerminalEncoding::utf8));
    EXPECT_FALSE(utf8.converts());
    EXPECT_EQ(utf8.out("\u65E5"), "\u65E5");
}

}  // namespace
