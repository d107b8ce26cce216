// Placing glyphs into the screen image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/font.h"
#include "display/frame_buffer.h"
#include "glyph_cells.h"

using namespace glyph_cells;

namespace {

constexpr uint16_t jis_a = 0x2341;        // Ａ, glyph 157
constexpr uint16_t jis_level2 = 0x5021;   // 弌, glyph 3489: read from the file
constexpr uint16_t jis_last = 0x7425;     // glyph 6877

std::vector<uint8_t> fill_pattern() {
    for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 37 % 255 + 1);
    return std::vector<uint8_t>(FrameBuffer, FrameBuffer + frame_bytes);
}

std::vector<uint8_t> image() { return std::vector<uint8_t>(FrameBuffer, FrameBuffer + frame_bytes); }

int pixel_of(const std::vector<uint8_t>& img, int x, int y) {
    return (img[y * 30 + x / 8] >> (7 - x % 8)) & 1;
}

// Every pixel of the glyph's 8x8 square carries the glyph; every other pixel
// of the image is as it was.
void expect_placed(const std::vector<uint8_t>& old, int glyph, int x, int y) {
    uint8_t g[8];
    glyph_bytes(glyph, g);
    int wrong_inside = 0, wrong_outside = 0;
    for (int py = 0; py < 64; ++py) {
        for (int px = 0; px < 240; ++px) {
            bool inside = px >= x && px < x + 8 && py >= y && py < y + 8;
            int want = inside ? (g[py - y] >> (7 - (px - x))) & 1 : pixel_of(old, px, py);
            if (pixel(px, py) != want) ++(inside ? wrong_inside : wrong_outside);
        }
    }
    EXPECT_EQ(wrong_inside, 0) << "x " << x << " y " << y;
    EXPECT_EQ(wrong_outside, 0) << "x " << x << " y " << y;
}

}  // namespace

TEST(DrawGlyph, PlacedAtEveryShiftWithNeighboursUntouched) {
    TestFont font;
    for (int x : {0, 1, 3, 7, 8, 12, 16, 21, 228, 231, 232}) {
        for (int y : {0, 9, 54, 56}) {
            std::vector<uint8_t> old = fill_pattern();
            draw_glyph(jis_a, static_cast<int16_t>(x), static_cast<int16_t>(y));
            expect_placed(old, 157, x, y);
        }
    }
}

TEST(DrawGlyph, AtX3KeepsTheLeftThreePixelsAndPixelsElevenOn) {
    TestFont font;
    memset(FrameBuffer, 0xFF, frame_bytes);
    draw_glyph(0x2121, 3, 0);   // glyph 0: rows FF 00 00 A5 ...
    // Row 1 of glyph 0 is empty: byte 0 keeps 3 left pixels, byte 1 keeps 5.
    EXPECT_EQ(FrameBuffer[30], 0xE0);
    EXPECT_EQ(FrameBuffer[31], 0x1F);
    EXPECT_EQ(FrameBuffer[32], 0xFF);
    // Row 3 is A5h = 1010 0101: pixels 3-10.
    EXPECT_EQ(FrameBuffer[90], 0xE0 | (0xA5 >> 3));
    EXPECT_EQ(FrameBuffer[91], ((0xA5 << 5) & 0xFF) | 0x1F);
}

TEST(DrawGlyph, AtX16ReplacesByteTwoOnly) {
    TestFont font;
    std::vector<uint8_t> want = fill_pattern();
    draw_glyph(jis_a, 16, 18);
    uint8_t g[8];
    glyph_bytes(157, g);
    for (int k = 0; k < 8; ++k) want[(18 + k) * 30 + 2] = g[k];
    EXPECT_EQ(image(), want);
}

TEST(DrawGlyph, CellsNineApartKeepTheColumnBetween) {
    TestFont font;
    memset(FrameBuffer, 0, frame_bytes);
    for (int x = 3; x < 228; x += 9) draw_glyph(0x2121, static_cast<int16_t>(x), 0);
    for (int x = 3; x < 228; x += 9) {
        EXPECT_EQ(glyph_at(x, 0), 0) << x;
        for (int y = 0; y < 9; ++y) EXPECT_EQ(pixel(x + 8, y), 0) << x + 8;
    }
    for (int x = 0; x < 240; ++x) EXPECT_EQ(pixel(x, 8), 0) << x;   // the ninth row
}

TEST(DrawGlyph, Level2KanjiComeFromTheFontFile) {
    TestFont font;
    for (uint16_t jis : {jis_level2, jis_last}) {
        std::vector<uint8_t> old = fill_pattern();
        draw_glyph(jis, 21, 9);
        expect_placed(old, glyph_index(jis), 21, 9);
    }
    uint8_t g[8];
    glyph_bytes(6877, g);
    EXPECT_EQ(memcmp(GlyphBuffer, g, 8), 0);
}

TEST(DrawGlyph, CodesWithoutAGlyphDrawNothing) {
    TestFont font;   // the file holds glyph 6878 too: the limit is the glyph number
    for (uint16_t jis : {0x7426, 0x2120, 0x217F, 0x2033, 0x1F60, 0x0000, 0x2E00, 0x7E80}) {
        std::vector<uint8_t> old = fill_pattern();
        draw_glyph(jis, 12, 0);
        EXPECT_EQ(image(), old) << std::hex << jis;
    }
}

TEST(DrawGlyph, KanjiMissingFromAShortFileLeaveTheCellAsItWas) {
    TestFont font(3489 + 1);   // glyph 3489 in the file, 3490 not
    std::vector<uint8_t> old = fill_pattern();
    draw_glyph(0x2121, 3, 0);  // glyph 0 is now the last fetched
    old = image();
    draw_glyph(0x5022, 12, 0);   // glyph 3490: beyond the end of the file
    EXPECT_EQ(image(), old);
    uint8_t g0[8];
    glyph_bytes(0, g0);
    EXPECT_EQ(memcmp(GlyphBuffer, g0, 8), 0);
    draw_glyph(jis_level2, 12, 0);   // the one the file holds still comes
    EXPECT_EQ(glyph_at(12, 0), 3489);
}

TEST(DrawGlyph, AGlyphCutByTheEndOfTheFileIsNotDrawnInPart) {
    TestFont font(3489);
    // Append the first 3 bytes of glyph 3489 only.
    uint8_t g[8];
    glyph_bytes(3489, g);
    fseek(FontFile, 0, SEEK_END);
    fwrite(g, 1, 3, FontFile);
    fflush(FontFile);
    std::vector<uint8_t> old = fill_pattern();
    draw_glyph(jis_level2, 30, 9);
    EXPECT_EQ(image(), old);
}

TEST(DrawGlyph, NothingIsDrawnWithoutAFont) {
    uint8_t* saved_ram = RamFont;
    FILE* saved_file = FontFile;
    RamFont = nullptr;
    FontFile = nullptr;
    std::vector<uint8_t> old = fill_pattern();
    draw_glyph(jis_a, 3, 0);
    draw_glyph(jis_level2, 12, 0);
    EXPECT_EQ(image(), old);
    RamFont = saved_ram;
    FontFile = saved_file;
}

TEST(DrawGlyph, CutAtTheScreenEdges) {
    TestFont font;
    // Right of pixel 239 nothing wraps into the next pixel row; below pixel
    // row 63 nothing is written.
    std::vector<uint8_t> old = fill_pattern();
    draw_glyph(jis_a, 236, 60);
    uint8_t g[8];
    glyph_bytes(157, g);
    std::vector<uint8_t> want = old;
    for (int k = 0; k < 4; ++k) {
        uint8_t& b = want[(60 + k) * 30 + 29];
        b = static_cast<uint8_t>((b & 0xF0) | g[k] >> 4);
    }
    EXPECT_EQ(image(), want);
    draw_glyph(jis_a, 240, 0);
    draw_glyph(jis_a, -1, 0);
    draw_glyph(jis_a, 0, 64);
    EXPECT_EQ(image(), want);
}

// Codes JIS X 0208 leaves unassigned show 〓 (222Eh, glyph 107), not the
// glyph their place in the font's order would give, which belongs to
// another character; glyph_index itself is unchanged.
TEST(DrawGlyph, UnassignedCodesShowTheMark) {
    TestFont font;
    const uint16_t unassigned[] = {
        0x222F, 0x2239, 0x2242, 0x2249, 0x2251, 0x225B, 0x226B, 0x2271, 0x227A, 0x227D,  // row 2's gaps
        0x2321, 0x232F, 0x233A, 0x2340, 0x235B, 0x2360, 0x237B, 0x237E,                  // row 3's
        0x2474, 0x247E, 0x2577, 0x2639, 0x2640, 0x2659, 0x2742, 0x2750, 0x2772, 0x2841, 0x287E,
        0x2921, 0x2D21, 0x2D35, 0x2F7E,   // rows 9 to 15: 2D21h is the ① of 8740h
        0x4F54, 0x4F7E,                   // after the last level-1 kanji
        0x7427, 0x747E, 0x7521, 0x7E7E,   // past the level-2 kanji
        0x7921, 0xF040, 0xFC4B,           // the IBM and user codes sjis_to_jis gives back as they are
    };
    EXPECT_EQ(glyph_index(0x222F), 108);   // the font's order stays
    for (uint16_t jis : unassigned) {
        std::vector<uint8_t> old = fill_pattern();
        draw_glyph(jis, 21, 9);
        expect_placed(old, 107, 21, 9);
        ASSERT_FALSE(HasFailure()) << std::hex << jis;
    }
    // The assigned ends of the same stretches keep their own glyphs.
    const uint16_t assigned[] = {0x222E, 0x223A, 0x2279, 0x227E, 0x2330, 0x2473, 0x2840, 0x4F53, 0x7425};
    for (uint16_t jis : assigned) {
        std::vector<uint8_t> old = fill_pattern();
        draw_glyph(jis, 3, 0);
        expect_placed(old, glyph_index(jis), 3, 0);
        ASSERT_FALSE(HasFailure()) << std::hex << jis;
    }
}

// The row drawer finds a glyph from a single byte or a Shift-JIS code
// directly: for every byte and every code, the glyph draw_glyph would draw
// for its JIS code (the same bytes; none where it draws none).
TEST(GlyphLookUp, FromBytesAndShiftJisAsFromTheJisCode) {
    TestFont font;
    auto glyph_of = [](const uint8_t* bits) {
        std::vector<uint8_t> g;
        if (bits != nullptr) g.assign(bits, bits + 8);
        return g;
    };
    for (int c = 0; c < 256; ++c) {
        const std::vector<uint8_t> want = glyph_of(glyph_bits(SingleByteJis[c]));
        EXPECT_EQ(glyph_of(single_byte_glyph_bits(static_cast<uint8_t>(c))), want) << "byte " << c;
    }
    int differ = 0;
    for (int lead = 0; lead < 256; ++lead)
        for (int trail = 0; trail < 256; ++trail) {
            const uint16_t sjis = static_cast<uint16_t>(lead << 8 | trail);
            const std::vector<uint8_t> want = glyph_of(glyph_bits(sjis_to_jis(sjis)));
            if (glyph_of(sjis_glyph_bits(sjis)) != want) ++differ;
        }
    EXPECT_EQ(differ, 0);
    // Without the glyphs in memory, nothing comes from them.
    uint8_t* ram = RamFont;
    RamFont = nullptr;
    EXPECT_EQ(single_byte_glyph_bits('A'), nullptr);
    EXPECT_EQ(sjis_glyph_bits(0x8260), nullptr);
    RamFont = ram;
}
