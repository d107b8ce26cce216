/*
 * Fills the caller's look-up from the editor's font file, taking the first of three drive paths
 * that opens.
 */
#include "platform/screen/editor_font_glyphs.h"

#include <cstdio>
#include <vector>

#include "platform/files/dos_paths.h"

bool lcd_glyphs_from_editor_font(LcdGlyphs& glyphs) {
    static const char* const font_paths[] = {"c:\\font\\elisa100.fnt", "a:\\font\\elisa100.fnt",
                                             "d:\\font\\elisa100.fnt"};
    for (const char* path : font_paths) {
        FILE* f = std::fopen(dos_host_path(path).c_str(), "rb");
        if (!f) continue;
        // Room for 6878 glyphs of 8 bytes, 55024 in all; got tells how many bytes the file gave.
        std::vector<uint8_t> font(8 * 6878);
        const size_t got = std::fread(font.data(), 1, font.size(), f);
        std::fclose(f);
        lcd_glyphs_from_font(glyphs, font.data(), got);
        return true;
    }
    return false;
}
