// A font read through FreeType at 8 pixels, giving 8x8 one-bit glyphs.
#pragma once

#include <cstdint>
#include <string>

struct Glyph8 {
    std::uint8_t rows[8] = {};   // top row first, bit 7 leftmost, set = ink
};

class GlyphSource {
public:
    GlyphSource();
    ~GlyphSource();
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;

    // Opens the font and picks its 8-pixel bitmap strike (or, for a font
    // without strikes, renders its outlines at 8 pixels).  On failure the
    // reason is in error().
    bool open(const std::string& path);

    enum class Result { ok, missing, too_big, failed };
    // Renders the code point.  `missing`: the font has no glyph for it;
    // `too_big`: the glyph does not fit the 8x8 cell (error() says how).
    Result render(std::uint32_t code_point, Glyph8& out);

    const std::string& error() const { return error_; }

private:
    void* library_ = nullptr;   // FT_Library
    void* face_ = nullptr;      // FT_Face
    int ascender_ = 7;          // pixel rows above the baseline
    std::string error_;
};
