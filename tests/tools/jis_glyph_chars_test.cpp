// The table the hosts read LCD text back with agrees with the font builder:
// for every glyph, the code point mkfont draws is the one the table names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "jis_unicode.h"
#include "jis_x0208.h"
#include "platform/screen/jis_glyph_chars.h"
#include "tool_run.h"

using namespace tool_test;

TEST(JisGlyphChars, HoldsEveryGlyphInOrder) {
    int g = 0;
    bool in_order = true;
    jis::for_each_glyph([&](std::uint16_t code, int glyph) {
        in_order = in_order && glyph == g && jis_glyph_chars[g].jis == code && jis_glyph_chars[g].unicode != 0;
        ++g;
    });
    EXPECT_TRUE(in_order);
    EXPECT_EQ(g, jis_glyph_count);
}

#ifdef MKFONT_BINARY

// A BDF font with a glyph for every code point that mkfont may choose for
// any JIS code; each glyph spells its own code point in rows 0 and 1.
TEST(JisGlyphChars, AgreesWithWhatMkfontDraws) {
    JisToUnicode to_unicode;
    ASSERT_TRUE(to_unicode.ok());
    std::set<std::uint32_t> points;
    jis::for_each_glyph([&](std::uint16_t code, int) {
        for (std::uint32_t u : to_unicode.candidates(code)) points.insert(u);
    });
    std::string bdf =
        "STARTFONT 2.1\nFONT -test-self-medium-r-normal--8-80-75-75-c-80-iso10646-1\nSIZE 8 75 75\n"
        "FONTBOUNDINGBOX 8 8 0 -1\nSTARTPROPERTIES 5\nPIXEL_SIZE 8\nFONT_ASCENT 7\nFONT_DESCENT 1\n"
        "CHARSET_REGISTRY \"ISO10646\"\nCHARSET_ENCODING \"1\"\nENDPROPERTIES\n";
    bdf += "CHARS " + std::to_string(points.size()) + "\n";
    for (std::uint32_t u : points) {
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "STARTCHAR u%04X\nENCODING %u\nSWIDTH 1000 0\nDWIDTH 8 0\nBBX 8 3 0 4\nBITMAP\n%02X\n%02X\nFF\n"
                      "ENDCHAR\n",
                      unsigned(u), unsigned(u), unsigned(u >> 8 & 0xFF), unsigned(u & 0xFF));
        bdf += buf;
    }
    bdf += "ENDFONT\n";
    TempDir dir;
    write_file(dir / "self.bdf", bdf);
    ToolResult r = run_tool(MKFONT_BINARY, {(dir / "out.fnt").string(), (dir / "self.bdf").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string font = read_whole_file(dir / "out.fnt");
    ASSERT_EQ(font.size(), std::size_t(jis::font_file_bytes));
    int wrong = 0;
    for (int g = 0; g < jis_glyph_count; ++g) {
        const auto row = [&](int k) { return unsigned(static_cast<unsigned char>(font[g * 8 + k])); };
        // The glyph's three rows stand at the top of the cell.
        const unsigned drawn = row(0) << 8 | row(1);
        if (row(2) != 0xFF || drawn != jis_glyph_chars[g].unicode) {
            if (++wrong <= 10)
                ADD_FAILURE() << "JIS " << std::hex << jis_glyph_chars[g].jis << ": mkfont drew U+" << drawn
                              << ", the table says U+" << jis_glyph_chars[g].unicode;
        }
    }
    EXPECT_EQ(wrong, 0);
}

#endif
