// A font whose every glyph names itself, and reading cells of the screen
// image back as glyph numbers.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "display/font.h"
#include "display/frame_buffer.h"

namespace glyph_cells {

// Glyph n: a full top row, n in rows 1 and 2, a fixed mark in row 3 and
// n's low byte inverted in rows 4-7, so no two glyphs look alike and none
// is blank.
inline void glyph_bytes(int n, uint8_t out[8]) {
    out[0] = 0xFF;
    out[1] = static_cast<uint8_t>(n >> 8);
    out[2] = static_cast<uint8_t>(n & 0xFF);
    out[3] = 0xA5;
    for (int k = 4; k < 8; ++k) out[k] = static_cast<uint8_t>(~n >> (k - 4));
}

inline std::vector<uint8_t> font_bytes(int glyphs) {
    std::vector<uint8_t> bytes(static_cast<size_t>(glyphs) * 8);
    for (int n = 0; n < glyphs; ++n) glyph_bytes(n, &bytes[static_cast<size_t>(n) * 8]);
    return bytes;
}

inline int pixel(int x, int y) {
    return (FrameBuffer[y * frame_stride + x / 8] >> (7 - x % 8)) & 1;
}

// The 8x8 pixels at (x, y), one byte per row, bit 7 leftmost.
inline void cell_bytes(int x, int y, uint8_t out[8]) {
    for (int k = 0; k < 8; ++k) {
        out[k] = 0;
        for (int i = 0; i < 8; ++i) out[k] = static_cast<uint8_t>(out[k] << 1 | pixel(x + i, y + k));
    }
}

constexpr int blank = -1;
constexpr int garbage = -2;

// The glyph shown at (x, y): its number, blank, or garbage.
inline int glyph_at(int x, int y) {
    uint8_t got[8];
    cell_bytes(x, y, got);
    bool empty = true;
    for (uint8_t b : got) empty = empty && b == 0;
    if (empty) return blank;
    int n = got[1] << 8 | got[2];
    uint8_t want[8];
    glyph_bytes(n, want);
    return memcmp(got, want, 8) == 0 ? n : garbage;
}

// The glyph of cell c of text row r.
inline int cell(int r, int c) { return glyph_at(3 + 9 * c, 9 * r); }

// Points RamFont at a self-naming font and FontFile at a temporary file that
// holds the glyphs 0 to file_glyphs - 1; puts both back at the end.
class TestFont {
public:
    explicit TestFont(int file_glyphs = last_drawable_glyph + 2)
        : ram_(font_bytes(ram_glyphs)), saved_ram_(RamFont), saved_file_(FontFile) {
        RamFont = ram_.data();
        file_ = tmpfile();
        std::vector<uint8_t> bytes = font_bytes(file_glyphs);
        fwrite(bytes.data(), 1, bytes.size(), file_);
        fflush(file_);
        FontFile = file_;
    }
    ~TestFont() {
        RamFont = saved_ram_;
        FontFile = saved_file_;
        fclose(file_);
    }
    TestFont(const TestFont&) = delete;
    TestFont& operator=(const TestFont&) = delete;

private:
    std::vector<uint8_t> ram_;
    uint8_t* saved_ram_;
    FILE* saved_file_;
    FILE* file_;
};

}  // namespace glyph_cells
