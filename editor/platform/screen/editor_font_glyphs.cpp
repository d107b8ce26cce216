#include "platform/screen/editor_font_glyphs.h"

#include <cstdio>
#include <vector>

#include "platform/files/dos_paths.h"

bool read_editor_font(std::vector<uint8_t>& font) {
    static const char* const font_paths[] = {"c:\\font\\elisa100.fnt", "a:\\font\\elisa100.fnt",
                                             "d:\\font\\elisa100.fnt"};
    for (const char* path : font_paths) {
        FILE* f = std::fopen(dos_host_path(path).c_str(), "rb");
        if (!f) continue;
        font.assign(8 * 6878, 0);
        font.resize(std::fread(font.data(), 1, font.size(), f));
        std::fclose(f);
        return true;
    }
    return false;
}

bool lcd_glyphs_from_editor_font(LcdGlyphs& glyphs) {
    std::vector<uint8_t> font;
    if (!read_editor_font(font)) return false;
    lcd_glyphs_from_font(glyphs, font.data(), font.size());
    return true;
}
