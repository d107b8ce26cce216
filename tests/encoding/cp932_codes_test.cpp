// One character at a time between Windows' Shift-JIS and Unicode.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>

#include "platform/encoding/cp932_codes.h"

namespace {

struct Pair {
    int sjis;
    uint32_t unicode;
};

TEST(Cp932Codes, EachPartOfTheCodePageDecodes) {
    const Pair pairs[] = {
        {0x41, 0x41},     {0x5C, 0x5C},     {0x7E, 0x7E},     {0xB1, 0xFF71},   {0xDF, 0xFF9F},
        {0x82A0, 0x3042}, {0x889F, 0x4E9C}, {0x9872, 0x8155}, {0xEAA4, 0x7199},  // JIS X 0208
        {0x8740, 0x2460}, {0x8754, 0x2160}, {0x878A, 0x3231}, {0x8782, 0x2116},  // NEC row 13
        {0x879A, 0x2235}, {0x81E6, 0x2235},                                      // ∵ twice
        {0xED40, 0x7E8A}, {0xFA5C, 0x7E8A},                                      // 纊, NEC-selected and IBM
        {0xFA40, 0x2170}, {0xFBFC, 0x9AD9}, {0xFAB1, 0xFA11},                    // ⅰ 髙 﨑
        {0xF040, 0xE000}, {0xF9FC, 0xE757},                                      // user area
        {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D}, {0x815C, 0x2015},  // Windows' forms
    };
    for (const Pair& p : pairs) EXPECT_EQ(cp932_to_unicode(static_cast<uint16_t>(p.sjis)), int32_t(p.unicode)) << std::hex << p.sjis;
}

TEST(Cp932Codes, CodesOfNoCharacterDecodeToNone) {
    for (int code : {0x80, 0xA0, 0xFD, 0xFE, 0xFF, 0x8540, 0x81AD, 0xEB40, 0x817F, 0x8130, 0x82FD, 0x0081})
        EXPECT_EQ(cp932_to_unicode(static_cast<uint16_t>(code)), -1) << std::hex << code;
}

// Where several codes stand for one character, the one Windows writes.
TEST(Cp932Codes, DuplicatesEncodeAsWindowsWritesThem) {
    const Pair pairs[] = {
        {0x81E6, 0x2235}, {0x81E0, 0x2252}, {0x81CA, 0xFFE2}, {0x8754, 0x2160},
        {0xFA40, 0x2170}, {0xFA5C, 0x7E8A}, {0xFBFC, 0x9AD9}, {0x8740, 0x2460},
    };
    for (const Pair& p : pairs) EXPECT_EQ(unicode_to_cp932(p.unicode), p.sjis) << std::hex << p.unicode;
}

TEST(Cp932Codes, CharactersShiftJisCannotHoldEncodeToNone) {
    for (uint32_t cp : {0x80u, 0xA0u, 0xA5u, 0x301Cu, 0x2014u, 0x20BB7u, 0x1F600u, 0x0301u, 0xFEFFu, 0x110000u})
        EXPECT_EQ(unicode_to_cp932(cp), -1) << std::hex << cp;
}

// Every character of the Basic Multilingual Plane encodes as the C
// library's CP932 encoder writes it, or not at all where it writes
// nothing; every code decodes back to the character it came from.
TEST(Cp932Codes, AgreesWithIconvOnTheWholePlane) {
    iconv_t cd = iconv_open("CP932", "UTF-32BE");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int differences = 0;
    for (uint32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        unsigned char in[4] = {0, 0, static_cast<unsigned char>(cp >> 8), static_cast<unsigned char>(cp)};
        unsigned char out[4] = {};
        char* ip = reinterpret_cast<char*>(in);
        char* op = reinterpret_cast<char*>(out);
        size_t il = 4, ol = 4;
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        int32_t want = -1;
        if (iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1))
            want = 4 - ol == 1 ? out[0] : out[0] << 8 | out[1];
        int32_t got = unicode_to_cp932(cp);
        // iconv writes some characters one way only (U+00A5 as 5Ch); the
        // editor keeps to codes that read back as what they were.
        if (want >= 0 && cp932_to_unicode(static_cast<uint16_t>(want)) != int32_t(cp)) want = -1;
        if (got != want && ++differences <= 10)
            ADD_FAILURE() << std::hex << "U+" << cp << ": " << got << ", iconv " << want;
        if (got >= 0) {
            EXPECT_EQ(cp932_to_unicode(static_cast<uint16_t>(got)), int32_t(cp)) << std::hex << cp;
        }
    }
    iconv_close(cd);
    EXPECT_EQ(differences, 0);
}

}  // namespace
