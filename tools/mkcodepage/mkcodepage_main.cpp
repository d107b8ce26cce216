// mkcodepage OUT: writes the C++ source of the Windows Shift-JIS (CP932)
// double-byte table that the editor's hosts convert documents with: for each
// lead byte 81h-9Fh and E0h-FCh and each trail byte 40h-FCh, the Unicode code
// point the pair stands for, or 0 when it stands for none.  The C library's
// iconv is the source; the table is checked for the characters every CP932
// table agrees on before it is written.
#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "write_whole.h"

namespace {

const iconv_t no_converter = reinterpret_cast<iconv_t>(-1);

constexpr int lead_count = 60;    // 81h-9Fh, E0h-FCh
constexpr int trail_count = 189;  // 40h-FCh

int lead_byte(int i) { return i < 31 ? 0x81 + i : 0xE0 + (i - 31); }

// One pair through iconv; 0 when iconv refuses it or gives more than one
// code point.
std::uint32_t convert(iconv_t cd, int lead, int trail) {
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t in_left = 2, out_left = sizeof out;
    if (iconv(cd, &inp, &in_left, &outp, &out_left) == static_cast<size_t>(-1)) return 0;
    if (in_left != 0 || sizeof out - out_left != 4) return 0;
    return std::uint32_t(out[0]) << 24 | std::uint32_t(out[1]) << 16 | std::uint32_t(out[2]) << 8 | out[3];
}

struct Known {
    int code;
    std::uint32_t unicode;
};
// Characters of each part of the code page: JIS X 0208, NEC row 13, the
// NEC-selected and the IBM extensions, the user area, and the forms in which
// CP932 differs from plain Shift-JIS.
const Known known[] = {
    {0x82A0, 0x3042}, {0x889F, 0x4E9C}, {0xEAA4, 0x7199}, {0x8740, 0x2460}, {0x8754, 0x2160},
    {0x878A, 0x3231}, {0x8782, 0x2116}, {0xED40, 0x7E8A}, {0xFA40, 0x2170}, {0xFC4B, 0x9ED1},
    {0xF040, 0xE000}, {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D}, {0x815C, 0x2015},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkcodepage OUT\n");
        return 2;
    }
    iconv_t cd = iconv_open("UTF-32BE", "CP932");
    if (cd == no_converter) {
        std::fprintf(stderr, "mkcodepage: iconv cannot convert CP932\n");
        return 1;
    }
    std::vector<std::uint32_t> table(lead_count * trail_count, 0);
    for (int i = 0; i < lead_count; ++i)
        for (int t = 0; t < trail_count; ++t)
            if (0x40 + t != 0x7F) table[i * trail_count + t] = convert(cd, lead_byte(i), 0x40 + t);
    iconv_close(cd);

    int assigned = 0;
    for (std::uint32_t u : table) assigned += u != 0;
    for (const Known& k : known) {
        int i = (k.code >> 8) < 0xE0 ? (k.code >> 8) - 0x81 : (k.code >> 8) - 0xE0 + 31;
        std::uint32_t got = table[i * trail_count + (k.code & 0xFF) - 0x40];
        if (got != k.unicode) {
            std::fprintf(stderr, "mkcodepage: iconv gives U+%04X for %04Xh, not U+%04X\n", unsigned(got),
                         unsigned(k.code), unsigned(k.unicode));
            return 1;
        }
    }
    // JIS X 0208's 6879, 83 of NEC row 13, 374 NEC-selected, 388 IBM, 1880
    // of the user area.
    if (assigned < 9000) {
        std::fprintf(stderr, "mkcodepage: iconv knows only %d CP932 pairs\n", assigned);
        return 1;
    }

    std::string s =
        "// Written by mkcodepage from the C library's CP932 table: do not edit.\n"
        "#include \"platform/encoding/cp932_codes.h\"\n\n"
        "const uint16_t Cp932DoubleByte[cp932_lead_count * cp932_trail_count] = {\n";
    char item[16];
    for (size_t k = 0; k < table.size(); ++k) {
        if (table[k] > 0xFFFF) {
            std::fprintf(stderr, "mkcodepage: a CP932 pair beyond the BMP\n");
            return 1;
        }
        std::snprintf(item, sizeof item, "0x%04X,", unsigned(table[k]));
        s += item;
        s += (k + 1) % 12 == 0 ? "\n" : "";
    }
    s += "\n};\n";
    if (!write_whole(argv[1], s.data(), s.size())) {
        std::fprintf(stderr, "mkcodepage: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
