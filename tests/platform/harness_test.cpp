// The test harness itself: the test font reads back as the text it was
// drawn from, dictionaries come out in the layout the editor reads, LCD
// images load.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>

#include "support/harness.h"

namespace {

// Draws the test glyph of JIS code `code` into a frame buffer (bit 7
// leftmost) at cell c of row r, as the editor's glyph placement does.
void place(uint8_t* frame, const std::string& font, int glyph, int r, int c) {
    // Cells are 9 pixels apart and glyphs 8 wide, starting at pixel 3. Cell 25 thus covers pixels
    // 228 to 235 of the 240, and row 6 covers pixel rows 54 to 61 of the 64.
    int x = 3 + 9 * c, y = 9 * r;
    for (int k = 0; k < 8; ++k) {
        uint8_t g = static_cast<uint8_t>(font[8 * glyph + k]);
        // A glyph seldom starts on a byte boundary: in cell 0 its pixels 3 to 10 fall into two
        // bytes. The bits are set one by one with OR, so ink already there stays.
        for (int i = 0; i < 8; ++i)
            if (g & (0x80 >> i)) frame[(y + k) * 30 + (x + i) / 8] |= 0x80 >> ((x + i) % 8);
    }
}

TEST(TestFont, HasEveryDrawableGlyph) {
    // 55024 bytes are 6878 glyphs of 8 bytes, numbered 0 to 6877.
    EXPECT_EQ(test_font_bytes().size(), 55024u);
}

TEST(TestFont, GlyphNumbersFollowTheRangeRule) {
    // Many cases sit on both sides of a gap in the codes, where a wrong range would shift all
    // later glyphs. A row has 94 codes, so 0x4F53 lies 31 rows and 50 codes after 0x3021: 524 +
    // 2914 + 50 = 3488. Glyph 3489 then jumps to 0x5021.
    struct Case {
        int glyph;
        uint16_t jis;
    } cases[] = {{0, 0x2121},    {107, 0x222E},  {108, 0x223A}, {145, 0x2279}, {146, 0x227E},
                 {147, 0x2330},  {157, 0x2341},  {210, 0x2422}, {292, 0x2521}, {523, 0x2840},
                 {524, 0x3021},  {3488, 0x4F53}, {3489, 0x5021}, {6877, 0x7425}};
    for (const Case& c : cases) EXPECT_EQ(test_glyph_jis(c.glyph), c.jis) << "glyph " << c.glyph;
}

TEST(TestFont, EveryGlyphDecodesToItsOwnCode) {
    std::string font = test_font_bytes();
    for (int k = 0; k <= test_font_last_glyph; ++k) {
        const unsigned char* rows = reinterpret_cast<const unsigned char*>(font.data() + 8 * k);
        // The ASSERT stops at the first bad glyph, since one shifted range could otherwise report
        // thousands.
        ASSERT_EQ(test_glyph_code(rows), test_glyph_jis(k)) << "glyph " << k;
    }
}

TEST(TestFont, BlankAndForeignInkAreToldApart) {
    const unsigned char blank[8] = {0};
    EXPECT_EQ(test_glyph_code(blank), 0);
    std::string font = test_font_bytes();
    unsigned char damaged[8];
    std::memcpy(damaged, font.data() + 8 * 210, 8);
    // Flips a single pixel, the fourth of the fifth row. The decoder must answer -1 rather than
    // settle for the nearest glyph.
    damaged[4] ^= 0x10;
    EXPECT_EQ(test_glyph_code(damaged), -1);
    const unsigned char bar[8] = {0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80};
    EXPECT_EQ(test_glyph_code(bar), -1);
}

TEST(Screen, RowsReadBackThroughTheTestFont) {
    std::string font = test_font_bytes();
    // 64 rows of 30 bytes, which is 240 by 64 pixels.
    uint8_t frame[1920] = {0};
    place(frame, font, 210, 0, 0);   // あ
    place(frame, font, 524, 0, 2);   // 亜
    place(frame, font, 145, 6, 25);  // ¶ in the last cell
    // Byte 5 of pixel row 9 holds pixels 40 to 47. Cell 4 covers 39 to 46, so the ink falls into
    // that cell and the gap after it, and no other cell reads as "?".
    frame[30 * 9 + 5] = 0xFF;        // ink that is no glyph, row 1 cell 4
    Screen s = Screen::from_frame_buffer(frame);
    // A blank cell between glyphs reads as a space, while blanks after the last glyph are dropped,
    // so an empty row gives an empty string.
    EXPECT_EQ(s.row(0), "あ 亜");
    EXPECT_EQ(s.row(1), "    ?");
    EXPECT_EQ(s.row(2), "");
    EXPECT_EQ(s.row(6), std::string(25, ' ') + "¶");
}

TEST(Screen, LoadsPlainPbmAndFindsTheCursorBar) {
    char path[] = "/tmp/screen-test-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner block closes the stream, and so flushes it, before the file is loaded.
        std::ofstream f(path);
        f << "P1\n# comment\n240 64\n";
        for (int y = 0; y < 64; ++y) {
            // Draws pixel column 29 in pixel rows 9 to 17, the blank column just left of cell 3 in
            // row 1.
            for (int x = 0; x < 240; ++x) f << ((x == 2 + 9 * 3 && y >= 9 && y < 18) ? '1' : '0');
            f << '\n';
        }
    }
    Screen s = Screen::load(path);
    std::remove(path);
    ASSERT_TRUE(s.valid);
    EXPECT_TRUE(s.cursor_at(1, 3));
    EXPECT_FALSE(s.cursor_at(1, 2));
    EXPECT_FALSE(s.cursor_at(0, 3));
    EXPECT_EQ(s.row(1), "");  // the bar lies between cells
    EXPECT_FALSE(Screen::load("/nonexistent/screen.pbm").valid);
}

TEST(Sjis, ConvertsBothWays) {
    EXPECT_EQ(sjis("【かな】"), "\x81\x79\x82\xa9\x82\xc8\x81\x7a");
    // The literal is split because A is a hex digit and would otherwise be read as part of the
    // escape before it.
    EXPECT_EQ(utf8("\x82\xa0" "A"), "あA");
}

TEST(FullWidth, WidensAsciiAndKeepsTheRest) {
    EXPECT_EQ(full_width("(y/n/Esc)"), "（ｙ／ｎ／Ｅｓｃ）");
    EXPECT_EQ(full_width("【辞書学習ON】 A0"), "【辞書学習ＯＮ】　Ａ０");
    // The backslash becomes the full-width yen sign, as Shift-JIS shows a yen sign at that code.
    EXPECT_EQ(full_width("\\$"), "￥＄");
}

TEST(MakeDictionary, GroupsSortsAndIndexes) {
    // The lines are given out of order. Sorted by their Shift-JIS bytes, か comes before かk and
    // かんじ, because the space after it is lower than k, and k is lower than the lead byte of ん.
    Dictionary d = make_dictionary({"かんじ /漢字/", "あい /愛/", "かk /書/", "か /蚊/"});
    EXPECT_EQ(d.dic, sjis("あい /愛/\nか /蚊/\nかk /書/\nかんじ /漢字/\n"));
    size_t ai = sjis("あい /愛/\n").size();
    std::string expected_idx;
    // A record is six bytes, the key and then the offset, each low byte first. The first line
    // takes 10 bytes, so the record for か is A9 82 0A 00 00 00.
    auto record = [&](uint16_t key, uint32_t off) {
        expected_idx += static_cast<char>(key & 0xFF);
        expected_idx += static_cast<char>(key >> 8);
        for (int i = 0; i < 4; ++i) expected_idx += static_cast<char>(off >> (8 * i));
    };
    record(0x82A0, 0);
    record(0x82A9, static_cast<uint32_t>(ai));
    // The closing record holds the dictionary's size, which gives the last group an end.
    record(dictionary_end_key, static_cast<uint32_t>(d.dic.size()));
    EXPECT_EQ(d.idx, expected_idx);
}

TEST(Machine, HoldsFontAndDictionaryAndMapsPaths) {
    Machine m;
    EXPECT_EQ(m.read("c:\\font\\elisa100.fnt"), test_font_bytes());
    EXPECT_EQ(m.read("C:\\DIC\\JISYO.DIC"), make_dictionary(default_dictionary_lines()).dic);
    EXPECT_EQ(m.host("C:\\Font\\ELISA100.FNT"), m.root() + "/c/font/elisa100.fnt");
    // No such file exists yet, so the name keeps its typed case. Once memo.txt is written below,
    // MEMO.TXT finds it.
    EXPECT_EQ(m.host("MEMO.TXT"), m.cwd() + "/MEMO.TXT");
    m.write("memo.txt", "abc");
    EXPECT_TRUE(m.exists("MEMO.TXT"));
    m.remove("memo.txt");
    EXPECT_FALSE(m.exists("memo.txt"));
}

TEST(Machine, RunsProgramsInItsCurrentDirectory) {
    Machine m;
    m.write("here.txt", "x");
    // One command shows four things: the current directory, the root passed in the environment,
    // standard error kept apart from standard output, and the exit status.
    RunResult r = m.run_program("/bin/sh", {"-c", "ls; echo \"$MIBR_ROOT\"; echo err >&2; exit 3"});
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.out, "here.txt\n" + m.root() + "\n");
    EXPECT_EQ(r.err, "err\n");
}

}  // namespace

namespace {

// The whole road through the real binary: a key script in, snaps and the
// end screen read back as text.
TEST(Machine, ReadsWhatTheEditorShows) {
    Machine m;
    // Each snap keeps the screen as it stands between two keys, and r.screen is the one left at
    // the end.
    RunResult r = m.run({"MEMO.TXT"}, "F10 snap:kana.pbm F4 snap:learn.pbm F3");
    ASSERT_EQ(r.status, 0) << r.describe();
    Screen kana = Screen::load(m.host("kana.pbm"));
    EXPECT_EQ(kana.row(6), "【直接】") << kana.text();
    EXPECT_EQ(kana.row(0), "¶") << kana.text();
    EXPECT_TRUE(kana.cursor_at(0, 0)) << kana.text();
    EXPECT_EQ(Screen::load(m.host("learn.pbm")).row(6), full_width("【辞書学習ON】"));
    EXPECT_EQ(r.screen.row(6), full_width("【辞書学習ON】")) << r.describe();
    // front and back need a trace with at least one entry.
    EXPECT_EQ(r.trace.front(), "mode 5");
    EXPECT_EQ(r.trace.back(), "mode 3");
}

}  // namespace
