// The 8x8 JIS font: the file, the glyph cache in memory, glyph placement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "display/char_codes.h"
#include "display/glyph_codes.h"

constexpr int16_t ram_glyphs = 3489;          // glyphs 0-3488 kept in memory
constexpr int16_t ram_font_bytes = 27912;     // ram_glyphs * 8
constexpr int16_t last_drawable_glyph = 6877;
constexpr int16_t line_end_mark = 0x2279;     // the pilcrow shown for a CR

extern uint8_t* RamFont;         // 27912 bytes, taken at start-up
extern FILE* FontFile;           // the open font, for level-2 kanji
extern uint8_t GlyphBuffer[8];   // the glyph most recently fetched

// Opens the font from c:, a: or d:\font\elisa100.fnt and fills RamFont; ends
// the program on failure.  Returns the number of glyphs read.
int32_t open_font();
// Shutdown: closes FontFile.
void close_font();
constexpr uint16_t unassigned_mark = 0x222E;
void draw_glyph(uint16_t jis, int16_t x, int16_t y);

// The glyph each code of the JIS grid (both bytes 21h-7Eh) is drawn with,
// the unassigned mark already put in place of an unassigned code.
constexpr int jis_grid_side = 94;
struct JisGridGlyphTable {
    int16_t glyph[jis_grid_side * jis_grid_side];
};
extern const JisGridGlyphTable JisGridGlyphs;

// The glyph each single byte is drawn with (that of SingleByteJis), the
// unassigned mark put in, -1 for none.
struct SingleByteGlyphTable {
    int16_t glyph[256];
};
extern const SingleByteGlyphTable SingleByteGlyphs;

// The 8 bytes of the glyph draw_glyph places for jis, or null when it
// places none.  A glyph read from the font file is left in GlyphBuffer.
const uint8_t* glyph_bits_from_file(uint16_t jis);
// The same, inline for the glyphs kept in memory, which are nearly all.
inline const uint8_t* glyph_bits(uint16_t jis) {
    const unsigned f = (jis >> 8) - 0x21u;
    const unsigned s = (jis & 0xFFu) - 0x21u;
    if (f < jis_grid_side && s < jis_grid_side && RamFont != nullptr) {
        const int16_t n = JisGridGlyphs.glyph[f * jis_grid_side + s];
        if (n >= 0 && n < ram_glyphs) return RamFont + static_cast<size_t>(n) * 8;
    }
    return glyph_bits_from_file(jis);
}
// The same for a single byte, drawn as SingleByteJis[c].
inline const uint8_t* single_byte_glyph_bits(uint8_t c) {
    const int16_t n = SingleByteGlyphs.glyph[c];
    if (n < 0) return nullptr;
    if (n < ram_glyphs && RamFont != nullptr) return RamFont + static_cast<size_t>(n) * 8;
    return glyph_bits_from_file(SingleByteJis[c]);
}
// The same for a Shift-JIS double-byte code, drawn as sjis_to_jis(sjis):
// for a trail byte of the code table and a lead byte up to EFh, the JIS
// grid's index comes straight from the two bytes (a lead byte covers two
// rows of 94, its trail bytes run on over both).
inline const uint8_t* sjis_glyph_bits(uint16_t sjis) {
    const unsigned lead = sjis >> 8;
    const unsigned trail = sjis & 0xFFu;
    const unsigned pair = lead < 0xA0 ? lead - 0x81u : lead - 0xC1u;
    const unsigned cell = trail - 0x40u - (trail >= 0x80 ? 1u : 0u);
    if (pair < jis_grid_side / 2 && cell < 2 * jis_grid_side && trail != 0x7F && RamFont != nullptr) {
        const int16_t n = JisGridGlyphs.glyph[pair * 2 * jis_grid_side + cell];
        if (n >= 0 && n < ram_glyphs) return RamFont + static_cast<size_t>(n) * 8;
    }
    return glyph_bits(sjis_to_jis(sjis));
}
