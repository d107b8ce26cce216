// The LCD read back as text.  Everything the editor shows is a glyph of its
// font in one of 7 x 26 cells (the glyph at x = 3 + 9 * column, y = 9 *
// row, 8 x 8 pixels), with the cursor bar in the blank pixel column left of
// its cell.  Each cell is matched exactly against every glyph of the font
// in use, so a host can show the screen with its own font, copy it, or
// read it out.  No terminal or page knowledge here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr int lcd_text_rows = 7;
constexpr int lcd_text_cols = 26;
constexpr uint32_t lcd_text_blank = 0x20;      // a cell with no ink
constexpr uint32_t lcd_text_unknown = 0xFFFD;  // ink that is no glyph of the font

// What the LCD shows, cell by cell.
struct LcdText {
    uint32_t cells[lcd_text_rows][lcd_text_cols];  // Unicode scalar values
    // The cell the cursor bar stands before: row 0-6, column 0-26 (26 is
    // after the last cell); -1 when no bar is shown.
    int cursor_row;
    int cursor_col;
    // Ink at x = 237-239: the start of a 27th cell, which only a
    // composition longer than the status row draws.
    bool continued[lcd_text_rows];
    // The column of the first bar in each row, -1 for none: the cursor is
    // the topmost (kept so that a row can be read again on its own).
    int bar_col[lcd_text_rows];
    // The bytes each text row was read from (its 9 pixel rows), so that a
    // row that moved as a block takes the reading of the row it came from.
    uint8_t bands[lcd_text_rows][9 * 30];
};

// The font's glyphs as a look-up from bitmap to character.  Where several
// codes share one bitmap (look-alikes such as Latin A, Greek Alpha and
// Cyrillic A), the character shown is chosen by a fixed rule: Latin letters
// and digits first, then kana, symbols, level-1 kanji, level-2 kanji,
// Greek, Cyrillic and box drawing; the lowest code within a class.
struct LcdGlyphs {
    struct Entry {
        uint64_t bits;    // the glyph's 8 rows, row 0 in the high byte; 0: a free slot
        uint16_t glyph;   // glyph number of the character shown
        uint32_t unicode; // and the character (lcd_glyph_unicode)
    };
    // One entry per distinct bitmap, open addressing by a hash of the
    // bits: built in one pass over the font, found in a probe or two.
    std::vector<Entry> entries;
    size_t distinct = 0;
};

// Builds the look-up from the font file's bytes (8 per glyph, bit 7
// leftmost, glyph order); a short file gives the glyphs it holds.  Blank
// glyphs are left out: a blank cell reads as a space.
void lcd_glyphs_from_font(LcdGlyphs& glyphs, const uint8_t* font, size_t font_bytes);

// The glyph number a cell's bitmap (row 0 in the high byte) shows, -1 for
// none.
int lcd_glyph_of(const LcdGlyphs& glyphs, uint64_t bits);

// Reads the 1920 bytes of LCD memory (30 per pixel row, bit 0 of a byte is
// its leftmost pixel, as the LCD controller holds them).
void lcd_text_read(const LcdGlyphs& glyphs, const uint8_t* lcd_memory, LcdText& text);

// The same kept up to date: text holds the read of the memory as it was
// before the bytes marked in changed (bit b of changed[y]: byte b of pixel
// row y) were written, and only the cells, bars and slivers those bytes
// touch are read again.  The result is what lcd_text_read gives.
constexpr int lcd_pixel_rows = 64;
void lcd_text_update(const LcdGlyphs& glyphs, const uint8_t* lcd_memory, const uint32_t changed[lcd_pixel_rows],
                     LcdText& text);

// The Unicode scalar value glyph n shows, 0 for none.
uint32_t lcd_glyph_unicode(int glyph);
// The JIS code of glyph n.
uint16_t lcd_glyph_jis(int glyph);

// Codes that share one bitmap, in the font given: each group with the
// code shown first, then the others by code.
struct LcdLookAlike {
    std::vector<uint16_t> jis;
};
std::vector<LcdLookAlike> lcd_look_alikes(const uint8_t* font, size_t font_bytes);
