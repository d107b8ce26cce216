// Reading the LCD's cells back as the characters whose glyphs they show.
#include "platform/screen/lcd_text.h"

#include <algorithm>
#include <cstring>

#include "platform/screen/jis_glyph_chars.h"

namespace {

// Reads text by exact bitmap match. sorted_glyphs packs each non-blank glyph into a 64-bit key and
// orders equal keys by preference; lcd_glyphs_from_font keeps the first of each run, and
// lcd_text_read finds it by binary search with a key packed the same way from the screen.
// lcd_look_alikes walks the same order but reports the runs themselves. The look-up must be built
// beforehand, from the font the screen was drawn with.
constexpr int lcd_stride = 30;
constexpr int cell_left = 3;
constexpr int cell_pitch = 9;
constexpr int sliver_left = cell_left + cell_pitch * lcd_text_cols;  // 237

// Which character a look-alike group shows: the lower the class, the
// likelier the character is meant (letters and digits are typed far more
// often than Greek or box drawing).
int look_alike_class(uint16_t jis) {
    const int row = jis >> 8;
    if (row == 0x23) return 0;                 // Latin letters and digits
    if (row == 0x24 || row == 0x25) return 1;  // kana
    if (row == 0x21 || row == 0x22) return 2;  // symbols
    if (row >= 0x30 && row <= 0x4F) return 3;  // level-1 kanji
    if (row >= 0x50) return 4;                 // level-2 kanji
    if (row == 0x26) return 5;                 // Greek
    if (row == 0x27) return 6;                 // Cyrillic
    return 7;                                  // box drawing
}

uint64_t glyph_bits(const uint8_t* font, int glyph) {
    uint64_t bits;
    std::memcpy(&bits, font + glyph * 8, 8);
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    bits = __builtin_bswap64(bits);  // row 0 in the high byte
#endif
    return bits;
}

struct Candidate {
    uint64_t bits;
    int cls;
    uint16_t jis;
    uint16_t glyph;
};

// Every glyph the font holds that is not blank, grouped by bitmap with the
// character each group shows first.
std::vector<Candidate> sorted_glyphs(const uint8_t* font, size_t font_bytes) {
    std::vector<Candidate> all;
    // A longer file is cut to the table's length, since g also indexes jis_glyph_chars; a partial
    // glyph at the end is dropped, so 100 bytes give at most 12.
    const int held = static_cast<int>(std::min<size_t>(font_bytes / 8, jis_glyph_count));
    all.reserve(static_cast<size_t>(held));
    for (int g = 0; g < held; ++g) {
        const uint64_t bits = glyph_bits(font, g);
        if (bits == 0) continue;
        const uint16_t jis = jis_glyph_chars[g].jis;
        all.push_back({bits, look_alike_class(jis), jis, static_cast<uint16_t>(g)});
    }
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) {
        if (a.bits != b.bits) return a.bits < b.bits;
        // Class outranks code: a kana in row 0x24 comes before a symbol in row 0x21 with the same
        // bitmap, though its code is higher.
        if (a.cls != b.cls) return a.cls < b.cls;
        return a.jis < b.jis;
    });
    return all;
}

}  // namespace

uint32_t lcd_glyph_unicode(int glyph) {
    return glyph >= 0 && glyph < jis_glyph_count ? jis_glyph_chars[glyph].unicode : 0;
}

uint16_t lcd_glyph_jis(int glyph) { return glyph >= 0 && glyph < jis_glyph_count ? jis_glyph_chars[glyph].jis : 0; }

namespace {


size_t glyph_slot(uint64_t bits, size_t slots) {
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & (slots - 1);
}

}  // namespace

void lcd_glyphs_from_font(LcdGlyphs& glyphs, const uint8_t* font, size_t font_bytes) {
    const int held = static_cast<int>(std::min<size_t>(font_bytes / 8, jis_glyph_count));
    size_t slots = 16;
    while (slots < 2 * static_cast<size_t>(held)) slots *= 2;
    glyphs.entries.assign(slots, LcdGlyphs::Entry{0, 0, 0});
    glyphs.distinct = 0;
    for (int g = 0; g < held; ++g) {
        const uint64_t bits = glyph_bits(font, g);
        if (bits == 0) continue;
        size_t i = glyph_slot(bits, slots);
        while (glyphs.entries[i].bits != 0 && glyphs.entries[i].bits != bits) i = (i + 1) & (slots - 1);
        LcdGlyphs::Entry& e = glyphs.entries[i];
        if (e.bits == 0) {
            e = {bits, static_cast<uint16_t>(g), lcd_glyph_unicode(g)};
            ++glyphs.distinct;
            continue;
        }
        // A look-alike: the character the rule prefers is shown.
        const uint16_t jis = jis_glyph_chars[g].jis, kept = jis_glyph_chars[e.glyph].jis;
        const int cls = look_alike_class(jis), kept_cls = look_alike_class(kept);
        if (cls < kept_cls || (cls == kept_cls && jis < kept)) {
            e.glyph = static_cast<uint16_t>(g);
            e.unicode = lcd_glyph_unicode(g);
        }
    }
}

int lcd_glyph_of(const LcdGlyphs& glyphs, uint64_t bits) {
    const size_t slots = glyphs.entries.size();
    if (bits == 0 || slots == 0) return -1;
    for (size_t i = glyph_slot(bits, slots);; i = (i + 1) & (slots - 1)) {
        const LcdGlyphs::Entry& e = glyphs.entries[i];
        if (e.bits == bits) return e.glyph;
        if (e.bits == 0) return -1;
    }
}

std::vector<LcdLookAlike> lcd_look_alikes(const uint8_t* font, size_t font_bytes) {
    std::vector<LcdLookAlike> groups;
    const std::vector<Candidate> all = sorted_glyphs(font, font_bytes);
    for (size_t i = 0; i < all.size();) {
        size_t j = i + 1;
        while (j < all.size() && all[j].bits == all[i].bits) ++j;
        if (j - i > 1) {
            LcdLookAlike group;
            group.jis.push_back(all[i].jis);
            std::vector<uint16_t> others;
            for (size_t k = i + 1; k < j; ++k) others.push_back(all[k].jis);
            // The run is ordered by class before code, so the rest are sorted again by code alone.
            std::sort(others.begin(), others.end());
            group.jis.insert(group.jis.end(), others.begin(), others.end());
            groups.push_back(group);
        }
        // Jumps past the whole run, so no bitmap starts a second group.
        i = j;
    }
    std::sort(groups.begin(), groups.end(),
              [](const LcdLookAlike& a, const LcdLookAlike& b) { return a.jis[0] < b.jis[0]; });
    return groups;
}

namespace {


// The bytes of a pixel row that cell c's glyph and the bar left of it
// stand in, as a mask of byte numbers.
constexpr uint32_t cell_bytes(int c) {
    return 1u << ((cell_left + cell_pitch * c) / 8) | 1u << ((cell_left + cell_pitch * c + 7) / 8);
}
constexpr uint32_t bar_byte(int c) { return 1u << ((cell_left + cell_pitch * c - 1) / 8); }
// Every bar's bytes together.
constexpr uint32_t bar_bytes() {
    uint32_t all = 0;
    for (int c = 0; c <= lcd_text_cols; ++c) all |= bar_byte(c);
    return all;
}
constexpr uint32_t sliver_bytes = 1u << (sliver_left / 8);

// Each byte with its bits in the other order: the controller keeps a
// pixel row's leftmost pixel in bit 0, a glyph row in bit 7.
struct ByteReversed {
    uint8_t of[256];
};
constexpr ByteReversed byte_reversal() {
    ByteReversed r{};
    for (int b = 0; b < 256; ++b) {
        int v = 0;
        for (int i = 0; i < 8; ++i) v |= ((b >> i) & 1) << (7 - i);
        r.of[b] = static_cast<uint8_t>(v);
    }
    return r;
}
constexpr ByteReversed byte_reversed = byte_reversal();

// The cells of row r that stand in the bytes marked in `bytes` (bit b:
// byte b of a pixel row) read again: each cell's 8 x 8 pixels, each of its
// rows from the two bytes it straddles, looked up in the glyphs' table.
void read_cells(const LcdGlyphs& glyphs, const uint8_t* lcd, int r, uint32_t bytes, LcdText& text) {
    const uint8_t* band = lcd + cell_pitch * r * lcd_stride;
    const LcdGlyphs::Entry* entries = glyphs.entries.data();
    const size_t slots = glyphs.entries.size();
    for (int c = 0; c < lcd_text_cols; ++c) {
        if (!(bytes & cell_bytes(c))) continue;
        const int left = cell_left + cell_pitch * c;
        const int shift = left % 8;
        const uint8_t* at = band + left / 8;
        uint64_t bits = 0;
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC unroll 8
#endif
        for (int k = 0; k < 8; ++k) {
            const uint8_t* pair = at + k * lcd_stride;
            bits = bits << 8 |
                   byte_reversed.of[(static_cast<unsigned>(pair[0]) | static_cast<unsigned>(pair[1]) << 8) >> shift & 0xFF];
        }
        uint32_t u = lcd_text_blank;
        if (bits != 0 && slots != 0) {
            u = lcd_text_unknown;
            for (size_t i = glyph_slot(bits, slots);; i = (i + 1) & (slots - 1)) {
                if (entries[i].bits == bits) {
                    u = entries[i].unicode;
                    break;
                }
                if (entries[i].bits == 0) break;
            }
        } else if (bits != 0) {
            u = lcd_text_unknown;
        }
        text.cells[r][c] = u;
    }
}

// The bar: the blank column left of a cell inked on all 9 pixel rows of
// the text row, which no glyph ever reaches.
// Where each bar's column lies in a pixel row: its byte and bit.
struct BarPlace {
    uint8_t byte, mask;
};
struct BarPlaces {
    BarPlace at[lcd_text_cols + 1];
};
constexpr BarPlaces bar_places() {
    BarPlaces p{};
    for (int c = 0; c <= lcd_text_cols; ++c) {
        const int x = cell_left + cell_pitch * c - 1;
        p.at[c] = {static_cast<uint8_t>(x / 8), static_cast<uint8_t>(1u << (x % 8))};
    }
    return p;
}
constexpr BarPlaces bar_place = bar_places();

void read_bar(const uint8_t* lcd, int r, LcdText& text) {
    const uint8_t* top = lcd + cell_pitch * r * lcd_stride;
    text.bar_col[r] = -1;
    for (int c = 0; c <= lcd_text_cols; ++c) {
        const BarPlace p = bar_place.at[c];
        if (!(top[p.byte] & p.mask)) continue;  // the usual case: no ink on the top pixel row
        int k = 1;
        while (k < cell_pitch && (top[k * lcd_stride + p.byte] & p.mask)) ++k;
        if (k == cell_pitch) {
            text.bar_col[r] = c;
            return;
        }
    }
}

// Pixels 237 to 239: the high three bits of a pixel row's last byte.
void read_sliver(const uint8_t* lcd, int r, LcdText& text) {
    const uint8_t* at = lcd + cell_pitch * r * lcd_stride + sliver_left / 8;
    const unsigned mask = (0xFFu << (sliver_left % 8)) & 0xFF;
    unsigned ink = 0;
    for (int k = 0; k < 8; ++k) ink |= at[k * lcd_stride];
    text.continued[r] = (ink & mask) != 0;
}

// The cursor is the first bar, top to bottom.
void place_cursor(LcdText& text) {
    text.cursor_row = -1;
    text.cursor_col = -1;
    for (int r = 0; r < lcd_text_rows; ++r)
        if (text.bar_col[r] >= 0) {
            text.cursor_row = r;
            text.cursor_col = text.bar_col[r];
            return;
        }
}

const uint8_t* band_of(const uint8_t* lcd, int r) { return lcd + cell_pitch * r * lcd_stride; }

void read_row(const LcdGlyphs& glyphs, const uint8_t* lcd, int r, LcdText& text) {
    read_cells(glyphs, lcd, r, ~0u, text);
    read_bar(lcd, r, text);
    read_sliver(lcd, r, text);
    std::memcpy(text.bands[r], band_of(lcd, r), sizeof text.bands[r]);
}

}  // namespace

void lcd_text_read(const LcdGlyphs& glyphs, const uint8_t* lcd, LcdText& text) {
    for (int r = 0; r < lcd_text_rows; ++r) read_row(glyphs, lcd, r, text);
    place_cursor(text);
}

void lcd_text_update(const LcdGlyphs& glyphs, const uint8_t* lcd, const uint32_t changed[lcd_pixel_rows],
                     LcdText& text) {
    // A window scrolled by a row: each row that now holds the bytes another
    // row held takes that row's reading, from the picture as it was.
    static uint32_t before_cells[lcd_text_rows][lcd_text_cols];
    static int before_bar[lcd_text_rows];
    static bool before_continued[lcd_text_rows];
    bool kept_before = false;
    bool moved[lcd_text_rows] = {};
    // Each text row's changed bytes: in its glyphs' pixel rows, and in all
    // nine.
    uint32_t glyph_bytes[lcd_text_rows], row_bytes[lcd_text_rows];
    for (int r = 0; r < lcd_text_rows; ++r) {
        const uint32_t* at = changed + cell_pitch * r;
        glyph_bytes[r] = at[0] | at[1] | at[2] | at[3] | at[4] | at[5] | at[6] | at[7];
        row_bytes[r] = glyph_bytes[r] | at[8];
    }
    for (int r = 0; r < lcd_text_rows; ++r) {
        if (row_bytes[r] == 0) continue;
        for (int from : {r + 1, r - 1}) {
            if (from < 0 || from >= lcd_text_rows ||
                std::memcmp(band_of(lcd, r), text.bands[from], sizeof text.bands[from]) != 0)
                continue;
            if (!kept_before) {
                std::memcpy(before_cells, text.cells, sizeof before_cells);
                std::memcpy(before_bar, text.bar_col, sizeof before_bar);
                std::memcpy(before_continued, text.continued, sizeof before_continued);
                kept_before = true;
            }
            std::memcpy(text.cells[r], before_cells[from], sizeof text.cells[r]);
            text.bar_col[r] = before_bar[from];
            text.continued[r] = before_continued[from];
            moved[r] = true;
            break;
        }
    }
    for (int r = 0; r < lcd_text_rows; ++r) {
        if (moved[r]) {
            std::memcpy(text.bands[r], band_of(lcd, r), sizeof text.bands[r]);
            continue;
        }
        const uint32_t glyph_rows = glyph_bytes[r], all_rows = row_bytes[r];
        if (all_rows == 0) continue;
        std::memcpy(text.bands[r], band_of(lcd, r), sizeof text.bands[r]);
        if (glyph_rows != 0) read_cells(glyphs, lcd, r, glyph_rows, text);
        if (all_rows & bar_bytes()) read_bar(lcd, r, text);
        if (glyph_rows & sliver_bytes) read_sliver(lcd, r, text);
    }
    place_cursor(text);
}
