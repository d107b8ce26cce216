/*
 * Finds the editor's font by trying three DOS paths in turn, then passes its bytes, with their
 * actual length, to the builder of the LCD look-up.
 */
#include "platform/screen/editor_font_glyphs.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/files/dos_paths.h"

bool read_editor_font(std::vector<uint8_t>& font) {
    static const char* const font_paths[] = {"c:\\font\\elisa100.fnt", "a:\\font\\elisa100.fnt",
                                             "d:\\font\\elisa100.fnt"};
    for (const char* path : font_paths) {
        FILE* f = std::fopen(dos_host_path(path).c_str(), "rb");
        if (!f) continue;
        // Read into a buffer not zeroed first, then taken as far as read.
        const size_t room = 8 * 6878;
        std::unique_ptr<uint8_t[]> buffer(new uint8_t[room]);
        // At most 8 * 6878 = 55,024 bytes are taken; a shorter file gives a correspondingly
        // shorter font.
        const size_t n = std::fread(buffer.get(), 1, room, f);
        font.assign(buffer.get(), buffer.get() + n);
        std::fclose(f);
        return true;
    }
    return false;
}

bool lcd_glyphs_from_editor_font(LcdGlyphs& glyphs) {
    std::vector<uint8_t> font;
    // Without a font, glyphs keeps whatever the caller had in it.
    if (!read_editor_font(font)) return false;
    lcd_glyphs_from_font(glyphs, font.data(), font.size());
    return true;
}
