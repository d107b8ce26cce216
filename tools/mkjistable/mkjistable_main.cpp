// mkjistable OUT: writes the C++ source of the table that gives, for every
// glyph of the editor's font in glyph order, its JIS X 0208 code and the
// Unicode character it shows, as the font builder maps it (its first
// choice, the EUC-JP mapping of iconv).  The hosts read LCD text back with
// it; the build runs this program, so the table is never edited by hand.
#include <cstdio>
#include <string>
#include <vector>

#include "../common/jis_unicode.h"
#include "../common/jis_x0208.h"
#include "write_whole.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: mkjistable OUT.cpp\n");
        return 2;
    }
    JisToUnicode to_unicode;
    if (!to_unicode.ok()) {
        std::fprintf(stderr, "mkjistable: iconv cannot convert EUC-JP and CP932\n");
        return 1;
    }
    std::string out =
        "// Written by mkjistable from the font builder's JIS X 0208 to Unicode\n"
        "// mapping; do not edit.\n"
        "#include \"platform/screen/jis_glyph_chars.h\"\n\n"
        "const JisGlyphChar jis_glyph_chars[jis_glyph_count] = {\n";
    int written = 0, unmapped = 0;
    bool order_ok = true;
    jis::for_each_glyph([&](std::uint16_t code, int glyph) {
        if (glyph != written) order_ok = false;
        std::vector<std::uint32_t> points = to_unicode.candidates(code);
        std::uint32_t u = points.empty() ? 0 : points[0];
        if (u > 0xffff) u = 0;   // JIS X 0208 lies in the BMP; anything else is a mapping fault
        if (u == 0) ++unmapped;
        char buf[48];
        std::snprintf(buf, sizeof buf, "    {0x%04X, 0x%04X},\n", unsigned(code), unsigned(u));
        out += buf;
        ++written;
    });
    out += "};\n";
    if (!order_ok || written != jis::glyph_count) {
        std::fprintf(stderr, "mkjistable: the glyph order is broken (%d glyphs)\n", written);
        return 1;
    }
    if (unmapped > 0) {
        std::fprintf(stderr, "mkjistable: iconv maps %d JIS codes to nothing\n", unmapped);
        return 1;
    }
    if (!write_whole(argv[1], out.data(), out.size())) {
        std::fprintf(stderr, "mkjistable: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
