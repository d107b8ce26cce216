/*
 * Draws single characters of a font into 8x8 one-bit cells with FreeType. The constructor starts
 * the library, open() loads a face, sets its size and works out the baseline, and render() then
 * uses both for each code point, so open() has to succeed first. Failures are reported by the
 * return value, in most cases with a text in error_.
 */
#include "glyph_source.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>

GlyphSource::GlyphSource() {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) == 0) library_ = lib;
}

GlyphSource::~GlyphSource() {
    // The face goes first: FT_Done_FreeType frees the library's remaining faces too, and face_
    // would then dangle.
    if (face_) FT_Done_Face(static_cast<FT_Face>(face_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

bool GlyphSource::open(const std::string& path) {
    if (!library_) {
        error_ = "cannot start FreeType";
        return false;
    }
    FT_Face face = nullptr;
    if (FT_New_Face(static_cast<FT_Library>(library_), path.c_str(), 0, &face) != 0) {
        error_ = "cannot read the font " + path;
        return false;
    }
    // Stored before the size is chosen, so that the destructor frees the face even when open()
    // fails below.
    face_ = face;

    int strike = -1;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        const FT_Bitmap_Size& s = face->available_sizes[i];
        // y_ppem is in 26.6 fixed point, so 8 pixels are 512. A strike that leaves it 0 is judged
        // by its height in whole pixels.
        if (s.y_ppem == 8 * 64 || (s.y_ppem == 0 && s.height == 8)) {
            strike = i;
            break;
        }
    }
    FT_Error err;
    if (strike >= 0)
        err = FT_Select_Size(face, strike);
    else if (FT_IS_SCALABLE(face))
        err = FT_Set_Pixel_Sizes(face, 8, 8);
    else {
        error_ = path + " has no 8-pixel strike";
        return false;
    }
    if (err != 0) {
        error_ = "cannot set " + path + " to 8 pixels";
        return false;
    }
    // Also 26.6, rounded up: 440 (6.875 pixels) gives 503 >> 6 = 7. The metrics belong to the size
    // set above, so this must come after it.
    ascender_ = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
    if (ascender_ <= 0 || ascender_ > 8) ascender_ = 7;
    return true;
}

GlyphSource::Result GlyphSource::render(std::uint32_t code_point, Glyph8& out) {
    out = Glyph8{};
    FT_Face face = static_cast<FT_Face>(face_);
    if (!face) return Result::failed;
    FT_UInt index = FT_Get_Char_Index(face, code_point);
    // Index 0 is the font's placeholder glyph, which must not be drawn as if it were the
    // character.
    if (index == 0) return Result::missing;
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) != 0) {
        char buf[80];
        std::snprintf(buf, sizeof buf, "FreeType cannot render U+%04X", unsigned(code_point));
        error_ = buf;
        return Result::failed;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    int left = slot->bitmap_left;
    // bitmap_top counts rows upwards from the baseline, cell rows count down: with ascender_ 7, a
    // bitmap_top of 6 starts in row 1.
    int top = ascender_ - slot->bitmap_top;
    int width = static_cast<int>(bm.width), height = static_cast<int>(bm.rows);

    // Blank columns and rows at the bitmap's edges do not count: only ink
    // has to fit.
    auto ink = [&](int x, int y) -> bool {
        const unsigned char* row = bm.buffer + static_cast<long>(y) * bm.pitch;
        // Eight pixels to a byte, leftmost in the high bit: x = 10 is bit 5 of row[1].
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) return (row[x >> 3] >> (7 - (x & 7))) & 1;
        if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) return row[x] >= 128;
        return false;
    };
    // ink() finds nothing in other formats, so without this test such a glyph would pass as blank.
    if (bm.pixel_mode != FT_PIXEL_MODE_MONO && bm.pixel_mode != FT_PIXEL_MODE_GRAY && width > 0 && height > 0) {
        error_ = "unexpected bitmap format";
        return Result::failed;
    }
    // The bounds start inside out, so the first ink pixel sets all four and x1 stays -1 if there
    // is none.
    int x0 = width, x1 = -1, y0 = height, y1 = -1;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (ink(x, y)) {
                if (x < x0) x0 = x;
                if (x > x1) x1 = x;
                if (y < y0) y0 = y;
                if (y > y1) y1 = y;
            }
    if (x1 < 0) return Result::ok;   // a blank glyph (the ideographic space)

    if (left + x0 < 0 || left + x1 > 7 || top + y0 < 0 || top + y1 > 7) {
        char buf[160];
        std::snprintf(buf, sizeof buf,
                      "the glyph of U+%04X is %dx%d pixels at (%d,%d): it does not fit the 8x8 cell",
                      unsigned(code_point), x1 - x0 + 1, y1 - y0 + 1, left + x0, top + y0);
        error_ = buf;
        return Result::too_big;
    }
    // The test above keeps row and column within 0 to 7; column 2, for example, sets 0x80 >> 2 =
    // 0x20.
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (ink(x, y)) out.rows[top + y] |= static_cast<std::uint8_t>(0x80 >> (left + x));
    return Result::ok;
}
