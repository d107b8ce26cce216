// The lead-byte test and the code conversions, checked over every assigned
// JIS X 0208 character against the host's iconv.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>
#include <vector>

#include "display/char_codes.h"

namespace {

// Converts one two-byte character; true when iconv gives exactly two bytes.
// glibc's SHIFT_JIS is plain JIS X 0208, without CP932's duplicate codes for
// the same characters (NEC row 13, IBM extensions).
bool convert_pair(const char* from, const char* to, uint16_t in, uint16_t* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char src[2] = {static_cast<char>(in >> 8), static_cast<char>(in & 0xFF)};
    char dst[8];
    char* ip = src;
    char* op = dst;
    size_t il = 2, ol = sizeof dst;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || il != 0 || sizeof dst - ol != 2) return false;
    *out = static_cast<uint16_t>(static_cast<uint8_t>(dst[0]) << 8 | static_cast<uint8_t>(dst[1]));
    return true;
}

}  // namespace

TEST(CharCodes, JisToSjisMatchesIconvForEveryAssignedCode) {
    int assigned = 0;
    for (int j1 = 0x21; j1 <= 0x7E; ++j1) {
        for (int j2 = 0x21; j2 <= 0x7E; ++j2) {
            uint16_t jis = static_cast<uint16_t>(j1 << 8 | j2);
            uint16_t sjis;
            if (!convert_pair("EUC-JP", "SHIFT_JIS", jis | 0x8080, &sjis)) continue;
            ++assigned;
            EXPECT_EQ(jis_to_sjis(jis), sjis) << std::hex << "JIS " << jis;
            EXPECT_EQ(sjis_to_jis(sjis), jis) << std::hex << "Shift-JIS " << sjis;
        }
    }
    EXPECT_EQ(assigned, 6879);   // JIS X 0208-1990
}

TEST(CharCodes, SjisToJisMatchesIconvForEveryShiftJisPair) {
    int assigned = 0;
    for (int s1 = 0x81; s1 <= 0xEF; ++s1) {
        if (!is_sjis_lead(static_cast<uint16_t>(s1))) continue;
        for (int s2 = 0x40; s2 <= 0xFC; ++s2) {
            if (s2 == 0x7F) continue;
            uint16_t sjis = static_cast<uint16_t>(s1 << 8 | s2);
            uint16_t euc;
            if (!convert_pair("SHIFT_JIS", "EUC-JP", sjis, &euc)) continue;
            ASSERT_EQ(euc & 0x8080, 0x8080) << std::hex << sjis;
            ++assigned;
            EXPECT_EQ(sjis_to_jis(sjis), euc & 0x7F7F) << std::hex << "Shift-JIS " << sjis;
        }
    }
    EXPECT_EQ(assigned, 6879);
}

TEST(CharCodes, CP932AgreesOnTheJisRows) {
    // The editor's texts are CP932; its JIS X 0208 characters come out the
    // same way.
    uint16_t sjis;
    for (uint16_t jis : {0x2121, 0x2141, 0x2422, 0x2560, 0x3021, 0x4F53, 0x5021, 0x7426}) {
        ASSERT_TRUE(convert_pair("EUC-JP", "CP932", jis | 0x8080, &sjis)) << std::hex << jis;
        EXPECT_EQ(jis_to_sjis(jis), sjis) << std::hex << jis;
    }
}

TEST(CharCodes, LeadBytes) {
    for (uint16_t b = 0; b < 0x100; ++b) {
        bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        EXPECT_EQ(is_sjis_lead(b), lead ? 1 : 0) << std::hex << b;
    }
    EXPECT_EQ(is_sjis_lead(0x80), 0);
    EXPECT_EQ(is_sjis_lead(0xA0), 0);
    EXPECT_EQ(is_sjis_lead(0xDF), 0);
    EXPECT_EQ(is_sjis_lead(0xFD), 0);
    EXPECT_EQ(is_sjis_lead(0x0181), 1);   // only the low byte counts
    EXPECT_EQ(is_sjis_lead(0x8141), 0);
}

TEST(CharCodes, ListedConversions) {
    struct Case { uint16_t sjis, jis; };
    const Case cases[] = {
        {0x82A0, 0x2422},   // あ
        {0x889F, 0x3021},   // 亜
        {0x81F7, 0x2279},   // ¶
        {0x8380, 0x2560},   // ム: odd row, trail byte 7Fh skipped
        {0x9872, 0x4F53},   // 腕
        {0x989F, 0x5021},   // 弌
        {0xEAA4, 0x7426},   // 熙
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sjis_to_jis(c.sjis), c.jis) << std::hex << c.sjis;
        EXPECT_EQ(jis_to_sjis(c.jis), c.sjis) << std::hex << c.jis;
    }
    EXPECT_EQ(sjis_to_jis(0xF040), 0xF040);   // user area: unchanged
    EXPECT_EQ(sjis_to_jis(0xFCFC), 0xFCFC);
}

TEST(CharCodes, SingleBytesBecomeCodesBelowTheFont) {
    EXPECT_EQ(sjis_to_jis(0x00B1), 0x2033);   // half-width katakana ｱ
    EXPECT_EQ(sjis_to_jis(0x007F), 0x1F60);
    for (uint16_t b = 0; b < 0x100; ++b) {
        if (to_full_width(b) >= 0x100) continue;
        EXPECT_LT(sjis_to_jis(to_full_width(b)), 0x2121) << std::hex << b;
    }
}

TEST(CharCodes, ToFullWidth) {
    struct Case { uint16_t byte, result; };
    const Case cases[] = {
        {0x41, 0x8260}, {0x5A, 0x8279},   // Ａ Ｚ
        {0x61, 0x8281}, {0x7A, 0x829A},   // ａ ｚ
        {0x30, 0x824F}, {0x39, 0x8258},   // ０ ９
        {0x20, 0x8140},                   // ideographic space
        {0x5C, 0x818F},                   // ￥
        {0x22, 0x8168}, {0x60, 0x8165}, {0x7C, 0x8162},
        {0x40, 0x8197}, {0x2A, 0x8196}, {0x7E, 0x8160}, {0x2F, 0x815E},
        {0xA1, 0x8142}, {0xA4, 0x8141}, {0xA5, 0x8145},   // 。 、 ・
        {0xB0, 0x815B}, {0xDE, 0x814A}, {0xDF, 0x814B},   // ー ゛ ゜
        // no full-width form
        {0x0D, 0x0D}, {0x09, 0x09}, {0x0A, 0x0A}, {0x00, 0x00}, {0x19, 0x19},
        {0x1A, 0x1A}, {0x1F, 0x1F}, {0x7F, 0x7F}, {0x80, 0x80}, {0xA0, 0xA0},
        {0xA6, 0xA6}, {0xAF, 0xAF}, {0xB1, 0xB1}, {0xDD, 0xDD}, {0xE0, 0xE0}, {0xFF, 0xFF},
    };
    for (const Case& c : cases) EXPECT_EQ(to_full_width(c.byte), c.result) << std::hex << c.byte;
}

TEST(CharCodes, EveryPrintableAsciiWidensToItsFullWidthForm) {
    // Each of the 95 printable ASCII characters has a full-width form; iconv
    // agrees on which one, with the Japanese code page's yen sign for 5Ch and
    // the quotation marks of row 1 for " ' `.
    for (uint16_t c = 0x20; c <= 0x7E; ++c) {
        uint16_t wide = to_full_width(c);
        ASSERT_GE(wide, 0x100) << std::hex << c;
        EXPECT_TRUE(is_sjis_lead(wide >> 8)) << std::hex << c;
    }
    uint16_t sjis;
    const char* fullwidth = "UTF-16BE";
    for (uint16_t c = 0x21; c <= 0x7E; ++c) {
        if (c == 0x22 || c == 0x27 || c == 0x5C || c == 0x60) continue;
        // U+FF01 to U+FF5E are the full-width forms of 21h to 7Eh.
        ASSERT_TRUE(convert_pair(fullwidth, "CP932", static_cast<uint16_t>(0xFF00 + c - 0x20), &sjis))
            << std::hex << c;
        EXPECT_EQ(to_full_width(c), sjis) << std::hex << c;
    }
}

TEST(CharCodes, SymbolTableEndsAfter88Entries) {
    EXPECT_EQ(HalfToFullSymbols[88], 0);
    for (int i = 0; i < 88; ++i) EXPECT_NE(HalfToFullSymbols[i], 0) << i;
}

TEST(CharCodes, TheSingleByteTableIsTheConversions) {
    for (int c = 0; c < 256; ++c)
        EXPECT_EQ(SingleByteJis[c], sjis_to_jis(to_full_width(static_cast<uint16_t>(c)))) << "byte " << c;
}
