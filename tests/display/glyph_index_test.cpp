// From JIS code to glyph number.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

#include "display/char_codes.h"
#include "display/font.h"

namespace {

bool is_assigned(uint16_t jis) {
    iconv_t cd = iconv_open("SHIFT_JIS", "EUC-JP");
    char src[2] = {static_cast<char>((jis >> 8) | 0x80), static_cast<char>((jis & 0xFF) | 0x80)};
    char dst[8];
    char* ip = src;
    char* op = dst;
    size_t il = 2, ol = sizeof dst;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return r != static_cast<size_t>(-1) && il == 0;
}

}  // namespace

TEST(GlyphIndex, AssignedCharactersTakeConsecutiveGlyphsInCodeOrder) {
    // The font holds one glyph per assigned character, in code order: the
    // k-th assigned code must give glyph k.
    int16_t next = 0;
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            uint16_t jis = static_cast<uint16_t>(j1 << 8 | j2);
            if (!is_assigned(jis)) continue;
            ASSERT_EQ(glyph_index(jis), next) << std::hex << jis;
            ++next;
        }
    }
    EXPECT_EQ(next, 6879);   // 7426h, the last, is glyph 6878
}

TEST(GlyphIndex, RangeBoundaries) {
    struct Case { uint16_t jis; int16_t glyph; };
    const Case cases[] = {
        {0x2121, 0},    {0x217E, 93},   {0x2221, 94},   {0x222E, 107},
        {0x222F, 108},  {0x2239, 118},  // unassigned stretch runs on into range 1
        {0x223A, 108},  {0x2241, 115},  {0x2242, 116},  {0x2249, 123},
        {0x224A, 116},  {0x2250, 122},  {0x225B, 133},
        {0x225C, 123},  {0x226A, 137},  {0x2271, 144},
        {0x2272, 138},  {0x2279, 145},  {0x227D, 149},  // 2279h: the line-end mark
        {0x227E, 146},  {0x232F, 161},
        {0x2330, 147},  {0x2339, 156},  {0x2340, 163},
        {0x2341, 157},  {0x235A, 182},  {0x2360, 188},
        {0x2361, 183},  {0x237A, 208},  {0x2420, -1},
        {0x2421, 209},  {0x2422, 210},  {0x2473, 291},  {0x247E, 302},
        {0x2521, 292},  {0x2576, 377},  {0x257E, 385},
        {0x2621, 378},  {0x2638, 401},  {0x2640, 409},
        {0x2641, 402},  {0x2658, 425},  {0x267E, 463},
        {0x2721, 426},  {0x2741, 458},  {0x2750, 473},
        {0x2751, 459},  {0x2771, 491},  {0x277E, 504},
        {0x2821, 492},  {0x2840, 523},
        {0x2921, 586},  {0x2F7E, 1243}, // unassigned rows 29h-2Fh fall in range 15
        {0x3021, 524},  {0x4F53, 3488}, {0x4F7E, 3531},
        {0x5021, 3489}, {0x7425, 6877}, {0x7426, 6878},
    };
    for (const Case& c : cases) EXPECT_EQ(glyph_index(c.jis), c.glyph) << std::hex << c.jis;
}

TEST(GlyphIndex, CodesWithoutAGlyph) {
    for (uint16_t jis : {0x2120, 0x217F, 0x21FF, 0x2100, 0x2033, 0x1F60, 0x0000, 0x2021,
                         0x20FF, 0x0041, 0x7E20, 0x7E7F})
        EXPECT_EQ(glyph_index(jis), -1) << std::hex << jis;
}

TEST(GlyphIndex, SingleByteCharactersNeverFindAGlyphUnwidened) {
    // The row drawers send a byte with no full-width form through the same
    // conversions; it must land below the font.
    for (uint16_t b = 0; b < 0x100; ++b) {
        if (to_full_width(b) >= 0x100) continue;
        EXPECT_EQ(glyph_index(sjis_to_jis(b)), -1) << std::hex << b;
    }
}

TEST(GlyphIndex, RangeTableIsInCodeOrder) {
    for (int i = 1; i < glyph_range_count; ++i) {
        EXPECT_LT(GlyphRangeTable[i - 1].first_code, GlyphRangeTable[i].first_code) << i;
        EXPECT_LT(GlyphRangeTable[i - 1].first_glyph, GlyphRangeTable[i].first_glyph) << i;
    }
}
