// mkfont OUT [FONT]: writes an 8x8 JIS X 0208 font file for the editor
// (8 bytes per glyph, bit 7 leftmost, one glyph per assigned code from 2121h
// to 7425h in code order) from any font that FreeType reads at 8 pixels.
#include <cstdio>
#include <string>
#include <vector>

#include "../common/jis_x0208.h"
#include "glyph_source.h"
#include "../common/jis_unicode.h"
#include "tool_information.h"
#include "write_whole.h"

namespace {

const char* const default_font = "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf";

const char help[] =
    "Usage: mibr-mkfont OUT [FONT]\n"
    "       mibr-mkfont --help | --version\n"
    "\n"
    "Writes OUT, an 8x8 JIS X 0208 font file for mibr (6878 glyphs, 55024 bytes),\n"
    "from FONT, any font FreeType reads at 8 pixels.  FONT defaults to\n"
    "/usr/share/fonts/truetype/misaki/misaki_gothic.ttf (package fonts-misaki).\n"
    "To write a file whose name starts with '-', name it ./-NAME.\n"
    "\n"
    "Manual: man mibr-mkfont\n";

// Returns the exit status for a wrong command line, 2, so that main can pass it straight on;
// failures while working give 1.
int usage(char** argv) {
    std::fprintf(stderr, "usage: %s OUT [FONT]\n  FONT defaults to %s\n  %s --help tells more\n",
                 tool_name(argv), default_font, tool_name(argv));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int answered = answer_tool_information(argc, argv, help);
    // A negative result means that no information was asked for and the real work goes on; any
    // other is the exit status.
    if (answered >= 0) return answered;
    if (argc < 2 || argc > 3) return usage(argv);
    // An option this program does not know is no file name to write.
    if (argv[1][0] == '-') {
        std::fprintf(stderr, "%s: unknown option %s\n", tool_name(argv), argv[1]);
        return usage(argv);
    }
    std::string out_path = argv[1];
    std::string font_path = argc == 3 ? argv[2] : default_font;

    JisToUnicode to_unicode;
    if (!to_unicode.ok()) {
        std::fprintf(stderr, "mkfont: iconv cannot convert EUC-JP and CP932\n");
        return 1;
    }
    GlyphSource source;
    if (!source.open(font_path)) {
        std::fprintf(stderr, "mkfont: %s\n", source.error().c_str());
        return 1;
    }

    // Zero is blank, so a code that gets no glyph below needs no further step to be left blank in
    // the file.
    std::vector<unsigned char> font(jis::font_file_bytes, 0);
    int missing = 0;
    int errors = 0;
    std::string missing_list;
    jis::for_each_glyph([&](std::uint16_t code, int glyph) {
        // One JIS code can have several Unicode counterparts. They are tried in the order given,
        // and the first that the font has decides.
        std::vector<std::uint32_t> points = to_unicode.candidates(code);
        bool found = false;
        for (std::uint32_t u : points) {
            Glyph8 g;
            GlyphSource::Result r = source.render(u, g);
            // Only a missing glyph leads on to the next code point. One that is too big or fails
            // to render ends the search as an error, even if a later code point would fit.
            if (r == GlyphSource::Result::missing) continue;
            if (r != GlyphSource::Result::ok) {
                std::fprintf(stderr, "mkfont: JIS %04Xh: %s\n", unsigned(code), source.error().c_str());
                // The run goes on after an error, so that one run names all the glyphs that fail.
                ++errors;
            } else {
                // Glyphs lie back to back, 8 bytes each: row 3 of glyph 100 is byte 803.
                for (int row = 0; row < 8; ++row) font[glyph * 8 + row] = g.rows[row];
            }
            // Set after an error too, so that a code counts as an error or as missing, not both.
            found = true;
            break;
        }
        if (!found) {
            // A code with no code points at all also ends up here. The list stops at 20 codes
            // while the count goes on.
            ++missing;
            if (missing <= 20) {
                char buf[16];
                std::snprintf(buf, sizeof buf, " %04Xh", unsigned(code));
                missing_list += buf;
            }
        }
    });
    // Checked before write_whole is called, so a file already at out_path is left as it was.
    // Missing glyphs do not stop the run.
    if (errors > 0) {
        std::fprintf(stderr, "mkfont: %d glyphs do not fit 8x8 pixels; nothing written\n", errors);
        return 1;
    }
    if (!write_whole(out_path, font.data(), font.size())) {
        std::fprintf(stderr, "mkfont: cannot write %s\n", out_path.c_str());
        return 1;
    }
    std::printf("mkfont: wrote %s: %d glyphs, %d bytes from %s\n", out_path.c_str(), jis::glyph_count,
                jis::font_file_bytes, font_path.c_str());
    std::printf("mkfont: %d codes had no glyph (left blank)%s%s\n", missing, missing ? ":" : "",
                missing_list.c_str());
    // With 25 missing, 20 are listed above and this line reports 5 more.
    if (missing > 20) std::printf("mkfont: ... and %d more\n", missing - 20);
    return 0;
}
