// mkfont on a small BDF font written here, and on Debian's misaki font.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tool_run.h"

#ifdef MKFONT_BINARY

using namespace tool_test;

namespace {

// One glyph for bdf_font. The defaults fill the cell exactly: eight rows from yoff -1 reach from
// one pixel below the baseline to seven above, matching the font's descent 1 and ascent 7.
struct BdfGlyph {
    std::uint32_t code_point;
    std::vector<std::uint8_t> rows;   // top row first, bit 7 leftmost
    int width = 8;                    // BBX width; rows hold the left 8 pixels
    int yoff = -1;                    // BBX y offset from the baseline
};

// An 8-pixel BDF font (ascent 7, descent 1), which FreeType reads as a
// bitmap strike.
std::string bdf_font(const std::vector<BdfGlyph>& glyphs) {
    std::string s =
        "STARTFONT 2.1\n"
        "FONT -test-cell-medium-r-normal--8-80-75-75-c-80-iso10646-1\n"
        "SIZE 8 75 75\n"
        "FONTBOUNDINGBOX 8 8 0 -1\n"
        "STARTPROPERTIES 5\n"
        "PIXEL_SIZE 8\n"
        "FONT_ASCENT 7\n"
        "FONT_DESCENT 1\n"
        "CHARSET_REGISTRY \"ISO10646\"\n"
        "CHARSET_ENCODING \"1\"\n"
        "ENDPROPERTIES\n";
    s += "CHARS " + std::to_string(glyphs.size()) + "\n";
    for (const BdfGlyph& g : glyphs) {
        char buf[200];
        // The same width goes into DWIDTH and BBX, and the BBX height is the number of rows, so a
        // glyph outgrows the cell simply by being given a larger width or a ninth row.
        std::snprintf(buf, sizeof buf,
                      "STARTCHAR u%04X\nENCODING %u\nSWIDTH 1000 0\nDWIDTH %d 0\nBBX %d %zu 0 %d\nBITMAP\n",
                      unsigned(g.code_point), unsigned(g.code_point), g.width, g.width, g.rows.size(), g.yoff);
        s += buf;
        // BITMAP rows are padded to whole bytes, so a glyph wider than 8 pixels needs four hex
        // digits per row. The fixed second byte 80h sets the ninth pixel, which makes the glyph's
        // ink, and not just its declared box, too wide.
        for (std::uint8_t row : g.rows) {
            if (g.width > 8)
                std::snprintf(buf, sizeof buf, "%02X%02X\n", row, 0x80);   // ink in pixel 8
            else
                std::snprintf(buf, sizeof buf, "%02X\n", row);
            s += buf;
        }
        s += "ENDCHAR\n";
    }
    return s + "ENDFONT\n";
}

// Cuts the 8 bytes of one glyph out of the font file. Nothing is range-checked here, so the tests
// assert the file size first: glyph 6877, the last, ends at byte 6878 * 8 = 55024.
std::vector<std::uint8_t> glyph_at(const std::string& font, int glyph) {
    return std::vector<std::uint8_t>(font.begin() + glyph * 8, font.begin() + glyph * 8 + 8);
}

const std::vector<std::uint8_t> blank(8, 0);

}  // namespace

// Each glyph is looked up by a number worked out by hand from its JIS code. For 2422h, row 24h
// starts at glyph 209 with cell 21h, so cell 22h is glyph 210.
TEST(Mkfont, PlacesGlyphsAtTheirCodePositions) {
    TempDir dir;
    const std::vector<std::uint8_t> a = {0x20, 0x7c, 0x20, 0x3c, 0x6a, 0xb2, 0x64, 0x00};
    const std::vector<std::uint8_t> full = {0xff, 0x81, 0x81, 0x81, 0x81, 0x81, 0x81, 0xff};
    // Ink in the top right and bottom left pixels only: mirroring the glyph left to right or top
    // to bottom would change these bytes.
    const std::vector<std::uint8_t> corner = {0x01, 0, 0, 0, 0, 0, 0, 0x80};
    const std::vector<std::uint8_t> wave = {0, 0, 0x60, 0x92, 0x0c, 0, 0, 0};
    const std::vector<std::uint8_t> cap_a = {0x10, 0x28, 0x28, 0x44, 0x7c, 0x82, 0x82, 0};
    write_file(dir / "test.bdf", bdf_font({
                                     {0x3042, a},        // あ 2422h
                                     {0x4E9C, full},     // 亜 3021h
                                     {0x51DC, corner},   // 凜 7425h, the last glyph
                                     {0xFF5E, wave},     // 2141h, found through CP932
                                     {0xFF21, cap_a},    // Ａ 2341h
                                     {0x7199, full},     // 熙 7426h: beyond the file
                                 }));
    ToolResult r = run_tool(MKFONT_BINARY, {(dir / "out.fnt").string(), (dir / "test.bdf").string()});
    // Must stop the test on failure, since the reads below need a complete output file.
    ASSERT_EQ(r.status, 0) << r.err;
    std::string font = read_whole_file(dir / "out.fnt");
    ASSERT_EQ(font.size(), 55024u);
    EXPECT_EQ(glyph_at(font, 210), a);
    EXPECT_EQ(glyph_at(font, 524), full);
    EXPECT_EQ(glyph_at(font, 6877), corner);
    EXPECT_EQ(glyph_at(font, 32), wave);
    EXPECT_EQ(glyph_at(font, 157), cap_a);
    // Everything else is blank.
    int inked = 0;
    for (int g = 0; g < 6878; ++g)
        if (glyph_at(font, g) != blank) ++inked;
    // Six glyphs went in, but 7426h would be number 6878, one past the last, so five may show. The
    // codes left without a glyph are then 6878 - 5 = 6873.
    EXPECT_EQ(inked, 5);
    EXPECT_NE(r.out.find("6873 codes had no glyph"), std::string::npos) << r.out;
}

// A glyph that does not fit must stop the run: the message names its JIS code and no font file is
// left.
TEST(Mkfont, GlyphLargerThanTheCellIsAnError) {
    struct Case {
        const char* what;
        BdfGlyph glyph;
    };
    // The wide case inks pixels 7 and 8 of each row. The tall case starts two pixels below the
    // baseline, so its nine rows still end seven above it and the extra row lies at the bottom.
    const Case cases[] = {
        {"nine pixels wide", {0x3042, std::vector<std::uint8_t>(8, 0x01), 9, -1}},
        {"nine pixels tall", {0x3042, std::vector<std::uint8_t>(9, 0x18), 8, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, so the check for a missing out.fnt cannot be met or
        // spoilt by the case before.
        TempDir dir;
        write_file(dir / "big.bdf", bdf_font({c.glyph}));
        ToolResult r = run_tool(MKFONT_BINARY, {(dir / "out.fnt").string(), (dir / "big.bdf").string()});
        EXPECT_NE(r.status, 0);
        EXPECT_NE(r.err.find("2422h"), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(dir / "out.fnt"));
    }
}

TEST(Mkfont, BadCommandLinesAndFontsFail) {
    TempDir dir;
    write_file(dir / "junk.ttf", "not a font at all");
    EXPECT_NE(run_tool(MKFONT_BINARY, {}).status, 0);
    ToolResult r = run_tool(MKFONT_BINARY, {(dir / "out.fnt").string(), (dir / "junk.ttf").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(dir / "out.fnt"));
    // The folder of the output path does not exist, so even a readable font cannot end in success.
    r = run_tool(MKFONT_BINARY, {(dir / "no/such/dir/out.fnt").string(), "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf"});
    EXPECT_NE(r.status, 0);
}

TEST(Mkfont, MisakiGothic) {
    const char* misaki = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";
    if (!fs::exists(misaki)) GTEST_SKIP() << "fonts-misaki is not installed";
    TempDir dir;
    // Only the output is named, so the font comes from mkfont's own default, and the bytes
    // expected below pin that to Misaki Gothic.
    ToolResult r = run_tool(MKFONT_BINARY, {(dir / "elisa100.fnt").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The leading space matters: without it "10 codes had no glyph" would match too.
    EXPECT_NE(r.out.find(" 0 codes had no glyph"), std::string::npos) << r.out;
    std::string font = read_whole_file(dir / "elisa100.fnt");
    ASSERT_EQ(font.size(), 55024u);
    // あ (2422h), the pilcrow that marks line ends (2279h), 凜 (7425h).
    EXPECT_EQ(glyph_at(font, 210), (std::vector<std::uint8_t>{0x20, 0x7c, 0x20, 0x3c, 0x6a, 0xb2, 0x64, 0x00}));
    // 2272h is glyph 138 and 2279h lies seven cells on, hence 145.
    EXPECT_EQ(glyph_at(font, 145), (std::vector<std::uint8_t>{0x3c, 0x74, 0x74, 0x34, 0x14, 0x14, 0x14, 0x00}));
    EXPECT_EQ(glyph_at(font, 6877), (std::vector<std::uint8_t>{0x88, 0x3e, 0x14, 0x1c, 0xbe, 0x9c, 0xaa, 0x00}));
    // Only the ideographic space (2121h) is blank.
    EXPECT_EQ(glyph_at(font, 0), blank);
    // ASSERT rather than EXPECT, so a broken font reports its first blank glyph and not thousands.
    for (int g = 1; g < 6878; ++g) ASSERT_NE(glyph_at(font, g), blank) << "glyph " << g;
}

#else
// Keeps one test registered in a build without the tool, so its absence shows as a skip.
TEST(Mkfont, NotBuilt) { GTEST_SKIP() << "mkfont is not built: FreeType was not found"; }
#endif
