// Placing one 8x8 glyph into the screen image.  Glyphs up to the last cached
// one come from RamFont; level-2 kanji are read from the font file each time.
// A code JIS X 0208 leaves unassigned shows the mark 〓, never the glyph of
// a neighbouring character.
#include "display/font.h"

#include <cstring>

#include "display/frame_buffer.h"

uint8_t GlyphBuffer[8];

namespace {

// The table is made when the program is compiled, from the range tables,
// so that it says what glyph_index and shows_unassigned_mark say: one
// look-up for every character drawn.
constexpr JisGridGlyphTable make_grid_glyphs() {
    JisGridGlyphTable t = {};
    for (int f = 0; f < jis_grid_side; ++f)
        for (int s = 0; s < jis_grid_side; ++s) {
            uint16_t jis = static_cast<uint16_t>((f + 0x21) << 8 | (s + 0x21));
            if (shows_unassigned_mark(jis)) jis = unassigned_mark;
            t.glyph[f * jis_grid_side + s] = glyph_index(jis);
        }
    return t;
}

}  // namespace

constexpr JisGridGlyphTable JisGridGlyphs = make_grid_glyphs();

namespace {

constexpr int16_t glyph_to_draw(uint16_t jis) {
    const unsigned f = (jis >> 8) - 0x21u;
    const unsigned s = (jis & 0xFFu) - 0x21u;
    if (f < jis_grid_side && s < jis_grid_side) return JisGridGlyphs.glyph[f * jis_grid_side + s];
    if (shows_unassigned_mark(jis)) jis = unassigned_mark;
    return glyph_index(jis);
}

constexpr SingleByteGlyphTable make_single_byte_glyphs() {
    SingleByteGlyphTable t = {};
    for (int c = 0; c < 256; ++c) t.glyph[c] = glyph_to_draw(SingleByteJis[c]);
    return t;
}

}  // namespace

constexpr SingleByteGlyphTable SingleByteGlyphs = make_single_byte_glyphs();

namespace {

// The row drawer takes a byte with a glyph of its own for a character: the
// bytes it must see otherwise have none.
constexpr bool no_glyph_for_control_and_lead_bytes() {
    if (SingleByteGlyphs.glyph[0x0D] >= 0 || SingleByteGlyphs.glyph[0x09] >= 0) return false;
    for (int c = 0; c < 256; ++c)
        if (is_sjis_lead(static_cast<uint16_t>(c)) && SingleByteGlyphs.glyph[c] >= 0) return false;
    return true;
}
static_assert(no_glyph_for_control_and_lead_bytes(), "a CR, TAB or lead byte with a glyph of its own");

// Fetches glyph n into GlyphBuffer; false when it cannot be had.
bool fetch_glyph(int16_t n) {
    if (n <= ram_glyphs - 1) {
        if (RamFont == nullptr) return false;
        memcpy(GlyphBuffer, RamFont + n * 8, 8);
        return true;
    }
    // A file too short for this glyph must not show another character's
    // glyph: the cell stays as it was and GlyphBuffer keeps the last glyph.
    if (FontFile == nullptr) return false;
    uint8_t glyph[8];
    if (fseek(FontFile, static_cast<long>(n) * 8, SEEK_SET) != 0) return false;
    if (fread(glyph, 8, 1, FontFile) != 1) return false;
    memcpy(GlyphBuffer, glyph, 8);
    return true;
}

}  // namespace

const uint8_t* glyph_bits_from_file(uint16_t jis) {
    const int16_t n = glyph_to_draw(jis);
    if (n < 0 || n > last_drawable_glyph) return nullptr;
    if (!fetch_glyph(n)) return nullptr;
    return GlyphBuffer;
}

void draw_glyph(uint16_t jis, int16_t x, int16_t y) {
    const int16_t n = glyph_to_draw(jis);
    if (n < 0 || n > last_drawable_glyph) return;
    if (x < 0 || x >= screen_width || y < 0 || y >= screen_height) return;
    if (!fetch_glyph(n)) return;

    int b = x / 8;
    int sh = x % 8;
    uint8_t keep_left = static_cast<uint8_t>(0xFF00 >> sh);    // 00h, 80h, C0h ... FEh
    uint8_t keep_right = static_cast<uint8_t>(0xFF >> sh);     // FFh, 7Fh, 3Fh ... 01h
    // Rows and the right-hand byte that fall off the screen are not drawn.
    const int rows = screen_height - y < 8 ? screen_height - y : 8;
    // The glyph is read once: the frame buffer's bytes may alias it.
    uint8_t glyph[8];
    memcpy(glyph, GlyphBuffer, 8);
    uint8_t* p = FrameBuffer + y * frame_stride + b;
    if (sh == 0) {
        for (int k = 0; k < rows; ++k, p += frame_stride) p[0] = glyph[k];
        return;
    }
    if (b + 1 >= frame_stride) {
        for (int k = 0; k < rows; ++k, p += frame_stride)
            p[0] = static_cast<uint8_t>((p[0] & keep_left) | (glyph[k] >> sh));
        return;
    }
    auto place_row = [&](int k) {
        uint8_t* q = p + k * frame_stride;
        // The glyph row's bits as they fall over the two bytes: one shift.
        const unsigned w = static_cast<unsigned>(glyph[k]) << (8 - sh);
        q[0] = static_cast<uint8_t>((q[0] & keep_left) | (w >> 8));
        q[1] = static_cast<uint8_t>((q[1] & keep_right) | (w & 0xFF));
    };
    if (rows == 8) {
        // Every text row: the eight rows written out.
        place_row(0), place_row(1), place_row(2), place_row(3);
        place_row(4), place_row(5), place_row(6), place_row(7);
        return;
    }
    for (int k = 0; k < rows; ++k) place_row(k);
}
