// Reading the LCD back as text: every glyph the editor draws is read as its
// own character (except the font's look-alikes, which follow the fixed
// rule), the cursor bar gives the cursor's cell, and a 27th cell is noticed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "display/char_codes.h"
#include "display/font.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "platform/linux/test_hooks.h"
#include "platform/screen/jis_glyph_chars.h"
#include "platform/screen/lcd_text.h"
#include "support/harness.h"

namespace {

constexpr const char* misaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";

// Puts the given font under the editor's drawing: RamFont and FontFile.
class EditorFont {
public:
    explicit EditorFont(const std::string& bytes) : saved_ram_(RamFont), saved_file_(FontFile) {
        ram_.assign(ram_font_bytes, 0);
        std::memcpy(ram_.data(), bytes.data(), std::min<size_t>(bytes.size(), ram_.size()));
        RamFont = ram_.data();
        file_ = tmpfile();
        fwrite(bytes.data(), 1, bytes.size(), file_);
        fflush(file_);
        FontFile = file_;
    }
    ~EditorFont() {
        RamFont = saved_ram_;
        FontFile = saved_file_;
        fclose(file_);
    }

private:
    std::vector<uint8_t> ram_;
    uint8_t* saved_ram_;
    FILE* saved_file_;
    FILE* file_;
};

std::string shift_jis_of_glyph(int g) {
    const uint16_t s = jis_to_sjis(lcd_glyph_jis(g));
    return std::string{static_cast<char>(s >> 8), static_cast<char>(s & 0xFF)};
}

// Draws glyphs first.. on the seven rows with the editor's row drawer
// (26 a row, at most 182) and reads the LCD back.
int draw_page(const LcdGlyphs& glyphs, int first, LcdText& text) {
    int g = first;
    for (int r = 0; r < lcd_text_rows; ++r) {
        std::string row;
        for (int c = 0; c < lcd_text_cols && g < jis_glyph_count; ++c, ++g) row += shift_jis_of_glyph(g);
        draw_text_row(reinterpret_cast<const uint8_t*>(row.data()), static_cast<int16_t>(row.size()),
                      static_cast<int16_t>(r), whole_row_mode);
    }
    lcd_refresh();
    lcd_text_read(glyphs, lcd_memory(), text);
    return g;
}

std::string utf8(uint32_t u) {
    std::string s;
    if (u < 0x80) {
        s += static_cast<char>(u);
    } else if (u < 0x800) {
        s += static_cast<char>(0xC0 | u >> 6);
        s += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | u >> 12);
        s += static_cast<char>(0x80 | (u >> 6 & 0x3F));
        s += static_cast<char>(0x80 | (u & 0x3F));
    }
    return s;
}

int glyph_of(uint16_t jis) {
    for (int g = 0; g < jis_glyph_count; ++g)
        if (lcd_glyph_jis(g) == jis) return g;
    return -1;
}

class LcdTextRead : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        std::memset(FrameBuffer, 0, frame_bytes);
        lcd_refresh();
    }
};

// Every glyph of a font without look-alikes reads as its own character.
TEST_F(LcdTextRead, EveryGlyphOfTheTestFontReadsAsItself) {
    const std::string font = test_font_bytes();
    EditorFont editor_font(font);
    LcdGlyphs glyphs;
    lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), font.size());
    for (int first = 0; first < jis_glyph_count;) {
        LcdText text;
        const int next = draw_page(glyphs, first, text);
        for (int g = first; g < next; ++g) {
            const int r = (g - first) / lcd_text_cols, c = (g - first) % lcd_text_cols;
            ASSERT_EQ(text.cells[r][c], lcd_glyph_unicode(g)) << "glyph " << g;
        }
        EXPECT_EQ(text.cursor_row, -1);
        first = next;
    }
}

// The default font's look-alikes, each group with the character shown
// first; docs/manual.md lists the same groups.
const std::vector<std::vector<uint16_t>> default_look_alikes = {
    {0x213D, 0x2821}, {0x2222, 0x5378}, {0x2333, 0x2729}, {0x2341, 0x2621, 0x2721},
    {0x2342, 0x2622, 0x2723}, {0x2343, 0x2733}, {0x2345, 0x2625, 0x2726}, {0x2348, 0x2627, 0x272F},
    {0x2349, 0x2629}, {0x234B, 0x262A}, {0x234D, 0x262C}, {0x234E, 0x262D},
    {0x234F, 0x262F, 0x2730}, {0x2350, 0x2631, 0x2732}, {0x2354, 0x2633, 0x2734},
    {0x2358, 0x215F, 0x2636, 0x2737}, {0x2359, 0x2634}, {0x235A, 0x2626}, {0x2361, 0x2751},
    {0x2363, 0x2763}, {0x2365, 0x2756}, {0x236F, 0x2760}, {0x2370, 0x2762}, {0x2378, 0x2767},
    {0x2379, 0x2765}, {0x2623, 0x2724}, {0x2630, 0x2731}, {0x2635, 0x2736}, {0x4E42, 0x646D},
    {0x6D72, 0x6E25}, {0x6E2B, 0x6E33}, {0x6F7D, 0x7021},
};

// The default font (mkfont from Debian's misaki font): every glyph reads as
// itself except the listed look-alikes, which read as their group's first.
TEST_F(LcdTextRead, EveryGlyphOfTheDefaultFontReadsAsItselfOrItsListedLookAlike) {
#ifndef MKFONT_BINARY
    GTEST_SKIP() << "mkfont is not built";
#else
    if (access(misaki, R_OK) != 0) GTEST_SKIP() << "fonts-misaki is not installed";
    char path[] = "/tmp/mibr-default-font-XXXXXX";
    const int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    const std::string command = std::string(MKFONT_BINARY) + " " + path + " >/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string font;
    {
        FILE* f = std::fopen(path, "rb");
        ASSERT_NE(f, nullptr);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) font.append(buf, n);
        std::fclose(f);
    }
    unlink(path);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(font.data());

    std::vector<uint32_t> expected(jis_glyph_count);
    for (int g = 0; g < jis_glyph_count; ++g) expected[g] = lcd_glyph_unicode(g);
    expected[glyph_of(0x2121)] = lcd_text_blank;  // the ideographic space has no ink
    for (const auto& group : default_look_alikes)
        for (uint16_t jis : group) expected[glyph_of(jis)] = lcd_glyph_unicode(glyph_of(group[0]));

    std::vector<std::vector<uint16_t>> found;
    for (const LcdLookAlike& group : lcd_look_alikes(bytes, font.size())) found.push_back(group.jis);
    EXPECT_EQ(found, default_look_alikes);

    EditorFont editor_font(font);
    LcdGlyphs glyphs;
    lcd_glyphs_from_font(glyphs, bytes, font.size());
    int wrong = 0;
    for (int first = 0; first < jis_glyph_count;) {
        LcdText text;
        const int next = draw_page(glyphs, first, text);
        for (int g = first; g < next; ++g) {
            const uint32_t got = text.cells[(g - first) / lcd_text_cols][(g - first) % lcd_text_cols];
            if (got != expected[g] && ++wrong <= 10)
                ADD_FAILURE() << "JIS " << std::hex << lcd_glyph_jis(g) << " reads as " << utf8(got) << ", not "
                              << utf8(expected[g]);
        }
        first = next;
    }
    EXPECT_EQ(wrong, 0);
#endif
}

// A small font of look-alikes: the fixed rule picks the character shown.
TEST(LcdLookAlikeRule, ClassesThenLowestCode) {
    struct Case {
        std::vector<uint16_t> codes;  // all given the same bitmap
        uint16_t shown;
    };
    const Case cases[] = {
        {{0x2721, 0x2621, 0x2341}, 0x2341},  // Cyrillic, Greek, Latin: Latin
        {{0x2821, 0x213D}, 0x213D},          // box drawing loses to a symbol
        {{0x2222, 0x5378}, 0x2222},          // a symbol wins over level-2 kanji
        {{0x5378, 0x3021}, 0x3021},          // level-1 kanji over level-2
        {{0x2422, 0x2522, 0x2330}, 0x2330},  // digits over kana; hiragana is the lower code
        {{0x2522, 0x2222}, 0x2522},          // kana over symbols
        {{0x2724, 0x2623}, 0x2623},          // Greek over Cyrillic
        {{0x2821, 0x2721}, 0x2721},          // Cyrillic over box drawing
        {{0x4E42, 0x3021}, 0x3021},          // within a class the lowest code
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> font(jis_glyph_count * 8, 0);
        for (uint16_t jis : c.codes) std::memcpy(&font[glyph_of(jis) * 8], "\x18\x24\x42\x7E\x42\x42\x42\x00", 8);
        LcdGlyphs glyphs;
        lcd_glyphs_from_font(glyphs, font.data(), font.size());
        ASSERT_EQ(glyphs.entries.size(), 1u);
        EXPECT_EQ(lcd_glyph_jis(glyphs.entries[0].glyph), c.shown) << std::hex << c.codes[0];
        const std::vector<LcdLookAlike> groups = lcd_look_alikes(font.data(), font.size());
        ASSERT_EQ(groups.size(), 1u);
        EXPECT_EQ(groups[0].jis[0], c.shown);
        EXPECT_EQ(groups[0].jis.size(), c.codes.size());
    }
}

// Pixels of the LCD controller's memory (bit 0 leftmost).
void ink(std::vector<uint8_t>& lcd, int x, int y) { lcd[y * 30 + x / 8] |= static_cast<uint8_t>(1 << (x % 8)); }

TEST(LcdTextCursor, TheBarGivesTheCellItStandsBefore) {
    const std::string font = test_font_bytes();
    LcdGlyphs glyphs;
    lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), font.size());
    struct Case {
        int row, col, height;  // height: pixel rows of the bar drawn
        int want_row, want_col;
    };
    const Case cases[] = {
        {0, 0, 9, 0, 0},     // in the left margin, x = 2
        {3, 7, 9, 3, 7},
        {5, 26, 9, 5, 26},   // after a full row, x = 236
        {6, 4, 9, 6, 4},     // on the status row
        {2, 5, 8, -1, -1},   // eight pixels are no bar
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> lcd(1920, 0);
        for (int k = 0; k < c.height; ++k) ink(lcd, 2 + 9 * c.col, 9 * c.row + k);
        LcdText text;
        lcd_text_read(glyphs, lcd.data(), text);
        EXPECT_EQ(text.cursor_row, c.want_row) << c.row << "," << c.col;
        EXPECT_EQ(text.cursor_col, c.want_col) << c.row << "," << c.col;
        for (int r = 0; r < lcd_text_rows; ++r)
            for (int col = 0; col < lcd_text_cols; ++col) EXPECT_EQ(text.cells[r][col], lcd_text_blank);
    }
}

TEST_F(LcdTextRead, A27thCellOnTheStatusRowIsNoticedAndChangesNoCell) {
    const std::string font = test_font_bytes();
    EditorFont editor_font(font);
    LcdGlyphs glyphs;
    lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), font.size());
    // 27 kana: the last one's left three pixel columns land at x = 237-239.
    std::string line;
    for (int i = 0; i < 27; ++i) line += "\x82\xA0";  // あ
    put_text_row(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int16_t>(line.size()), status_row);
    lcd_refresh();
    LcdText text;
    lcd_text_read(glyphs, lcd_memory(), text);
    for (int c = 0; c < lcd_text_cols; ++c) EXPECT_EQ(text.cells[status_row][c], 0x3042u) << c;
    EXPECT_TRUE(text.continued[status_row]);
    for (int r = 0; r < status_row; ++r) EXPECT_FALSE(text.continued[r]);
    line.resize(52);  // 26 kana fill the row and no more
    draw_text_row(reinterpret_cast<const uint8_t*>(line.data()), static_cast<int16_t>(line.size()), status_row,
                  whole_row_mode);
    lcd_text_read(glyphs, lcd_memory(), text);
    EXPECT_FALSE(text.continued[status_row]);
}

TEST(LcdTextUnknown, InkNoGlyphOfTheFontHasAndGlyphsBeyondAShortFont) {
    const std::string font = test_font_bytes();
    // A file that holds the first 100 glyphs only.
    LcdGlyphs glyphs;
    lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), 100 * 8);
    std::vector<uint8_t> lcd(1920, 0);
    auto place = [&](int glyph, int r, int c) {
        for (int k = 0; k < 8; ++k)
            for (int j = 0; j < 8; ++j)
                if (static_cast<uint8_t>(font[glyph * 8 + k]) & (0x80 >> j)) ink(lcd, 3 + 9 * c + j, 9 * r + k);
    };
    place(5, 0, 0);
    place(100, 0, 1);  // beyond the file
    ink(lcd, 3 + 9 * 2, 9 * 1);  // one stray pixel in row 1, cell 2
    LcdText text;
    lcd_text_read(glyphs, lcd.data(), text);
    EXPECT_EQ(text.cells[0][0], lcd_glyph_unicode(5));
    EXPECT_EQ(text.cells[0][1], lcd_text_unknown);
    EXPECT_EQ(text.cells[1][2], lcd_text_unknown);
    EXPECT_EQ(text.cells[1][3], lcd_text_blank);
}

}  // namespace
