// Opening the font file and loading the glyphs kept in memory.
#include "display/font.h"

#include <cstring>

#include "platform/platform.h"

uint8_t* RamFont = nullptr;
FILE* FontFile = nullptr;

namespace {

// Looked for on these drives, in this order.
const char* const font_paths[] = {
    "c:\\font\\elisa100.fnt",
    "a:\\font\\elisa100.fnt",
    "d:\\font\\elisa100.fnt",
};

}  // namespace

int32_t open_font() {
    for (const char* path : font_paths) {
        FontFile = dos_open(path, "rb");
        if (FontFile != nullptr) break;
    }
    if (FontFile == nullptr) {
        fputs("ERROR --- cannot open ELISA100.FNT !!\n", stdout);
        dos_exit(-1);
    }
    RamFont = static_cast<uint8_t*>(dos_allocate(ram_font_bytes));
    if (RamFont == nullptr) {
        fputs("ERROR --- cannnot allocate RAMFONT \n", stdout);
        dos_exit(1);
    }
    fseek(FontFile, 0, SEEK_SET);
    size_t read = fread(RamFont, 8, ram_glyphs, FontFile);
    // A short file leaves the glyphs it lacks blank instead of whatever the
    // block held.
    memset(RamFont + read * 8, 0, ram_font_bytes - read * 8);
    return static_cast<int32_t>(read);
}

void close_font() {
    if (FontFile != nullptr) fclose(FontFile);
    FontFile = nullptr;
}
