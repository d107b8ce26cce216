// LCD images as plain PBM files (P1, 240 x 64, 1 = ink), one pixel row per
// line.
#include "platform/machine/lcd_controller.h"
#include "platform/screen/lcd_image.h"

#include <cstdio>

// Expands the packed LCD bytes into one text line per pixel row; write_lcd_pbm feeds it the
// controller's live memory.
bool write_pbm(const uint8_t* lcd_bytes, const char* host_path) {
    if (!host_path || !*host_path) return false;
    FILE* f = std::fopen(host_path, "we");
    if (!f) return false;
    std::fputs("P1\n240 64\n", f);
    char line[241];
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 240; ++x) line[x] = ((lcd_bytes[y * 30 + x / 8] >> (x % 8)) & 1) ? '1' : '0';
        line[240] = '\n';
        std::fwrite(line, 1, sizeof line, f);
    }
    bool ok = !std::ferror(f);
    // fclose stands first so that the file is closed even after a write error; its last flush can
    // fail too.
    return std::fclose(f) == 0 && ok;
}

bool write_lcd_pbm(const char* host_path) { return write_pbm(lcd_memory(), host_path); }
