// Drawing a run of Shift-JIS bytes on one text row.  Every character takes a
// full-width cell of full_advance pixels; a CR shows the line-end mark and
// ends the row; a TAB jumps to the next tab stop.
#include "display/text_rows.h"

#include <cstring>

#include "display/char_codes.h"
#include "display/font.h"
#include "display/frame_buffer.h"
#include "text/text_buffer.h"

namespace {

constexpr uint8_t cr = 0x0D;
constexpr uint8_t tab = 0x09;

int cursor_text_row() { return ViewState.cursor_line - ViewState.top_line; }

// A row's glyphs are gathered over a window of eight bytes of its eight
// pixel rows and put into the image together: each pixel row's eight bytes
// are read once, the glyphs' pixels put in and the rest kept, for up to
// seven cells at a time.  The pixels are those of draw_glyph, cell by cell.
constexpr int window_bytes = 8;
constexpr int last_window_byte = frame_stride - window_bytes;
constexpr int glyph_size = 8;           // pixels wide and pixel rows high

struct GlyphWindow {
    uint8_t* first;               // its first byte in the row's top pixel row; null while empty
    int end;                      // a glyph fits when it ends by this pixel column (0 while empty)
    int top_shift;                // a glyph at x is shifted left by top_shift - x
    uint64_t taken;               // the glyphs' pixels: the window's leftmost is bit 63
    uint64_t ink[glyph_size];     // each pixel row's glyph pixels
    const uint8_t* last_glyph;    // to be left in GlyphBuffer
};

// A window's eight bytes as one number, its first byte highest.
uint64_t read_window(const uint8_t* p) {
    return uint64_t{p[0]} << 56 | uint64_t{p[1]} << 48 | uint64_t{p[2]} << 40 | uint64_t{p[3]} << 32 |
           uint64_t{p[4]} << 24 | uint64_t{p[5]} << 16 | uint64_t{p[6]} << 8 | uint64_t{p[7]};
}

void write_window(uint8_t* p, uint64_t v) {
    p[0] = static_cast<uint8_t>(v >> 56);
    p[1] = static_cast<uint8_t>(v >> 48);
    p[2] = static_cast<uint8_t>(v >> 40);
    p[3] = static_cast<uint8_t>(v >> 32);
    p[4] = static_cast<uint8_t>(v >> 24);
    p[5] = static_cast<uint8_t>(v >> 16);
    p[6] = static_cast<uint8_t>(v >> 8);
    p[7] = static_cast<uint8_t>(v);
}

void put_window(GlyphWindow& w) {
    uint8_t* p = w.first;
    if (p == nullptr) return;
    const uint64_t kept = ~w.taken;
    // Written out: the compiler does not unroll the eight rows itself.
    auto put_row = [&](int k) {
        uint8_t* q = p + k * frame_stride;
        write_window(q, (read_window(q) & kept) | w.ink[k]);
    };
    put_row(0), put_row(1), put_row(2), put_row(3);
    put_row(4), put_row(5), put_row(6), put_row(7);
    w.first = nullptr;
    w.end = 0;
}

// A new window for a glyph at x on the row whose top pixel row starts at
// row_start: from the glyph's byte, or the last eight bytes of the row.
void open_window(GlyphWindow& w, uint8_t* row_start, int x) {
    put_window(w);
    const int b = static_cast<unsigned>(x) / 8;
    const int first = b < last_window_byte ? b : last_window_byte;
    w.first = row_start + first;
    w.end = (first + window_bytes) * 8;
    w.top_shift = 64 - glyph_size + 8 * first;
    w.taken = 0;
    for (uint64_t& row : w.ink) row = 0;
}

inline void place_glyph(GlyphWindow& w, const uint8_t* glyph, int x) {
    const int shift = w.top_shift - x;
    w.taken |= uint64_t{0xFF} << shift;
    auto ink_row = [&](int k) { w.ink[k] |= uint64_t{glyph[k]} << shift; };
    ink_row(0), ink_row(1), ink_row(2), ink_row(3);
    ink_row(4), ink_row(5), ink_row(6), ink_row(7);
    w.last_glyph = glyph;
}

// GlyphBuffer holds the glyph last fetched, as draw_glyph leaves it.
void leave_last_glyph(GlyphWindow& w) {
    if (w.last_glyph != nullptr && w.last_glyph != GlyphBuffer) memcpy(GlyphBuffer, w.last_glyph, sizeof GlyphBuffer);
    w.last_glyph = nullptr;
}

// Draws the characters of text on row; in cursor mode on the cursor's row,
// the characters that lie wholly left of the cursor's cell are passed over
// (made twice, with the test for it and without).  True when the text ended
// at a CR.
template <bool may_pass_over>
bool draw_row_characters(const uint8_t* text, int count, int16_t row, int pass_over_limit) {
    int x = left_margin;
    const int y = text_top + row * line_height;
    // Glyphs that would leave the image (a row below the screen, a cell at
    // its right edge) are drawn one by one, cut where the image ends; the
    // others go through the window when they start by window_limit.
    const bool whole_rows = y >= 0 && y + glyph_size <= screen_height;
    const int window_limit = whole_rows ? screen_width - glyph_size : -1;
    uint8_t* const row_start = whole_rows ? FrameBuffer + y * frame_stride : FrameBuffer;
    const uint8_t* const ram = RamFont;
    const uint16_t ram_limit = ram != nullptr ? static_cast<uint16_t>(ram_glyphs) : 0;
    GlyphWindow window;
    window.first = nullptr;
    window.end = 0;
    window.last_glyph = nullptr;
    // The glyph of a cell's character in the window: a single byte
    // (single), a Shift-JIS code (sjis) or a JIS one (code).  A cell at the
    // right edge is drawn by itself, cut, and gives none.
    auto cell_glyph = [&window, window_limit, y](uint16_t code, uint16_t sjis, int single, int at) -> const uint8_t* {
        if (at <= window_limit)
            return single >= 0 ? single_byte_glyph_bits(static_cast<uint8_t>(single))
                   : sjis != 0 ? sjis_glyph_bits(sjis)
                               : glyph_bits(code);
        if (at < screen_width) {
            put_window(window);
            leave_last_glyph(window);
            const uint16_t jis = single >= 0 ? SingleByteJis[single] : sjis != 0 ? sjis_to_jis(sjis) : code;
            draw_glyph(jis, static_cast<int16_t>(at), static_cast<int16_t>(y));
        }
        return nullptr;
    };
    const uint8_t* p = text;
    // A lead byte that is the last within count takes the byte after it.
    const uint8_t* const end = text + (count > 0 ? count : 0);
    bool ended_at_cr = false;
    while (p < end) {
        const uint8_t c = *p++;
        const uint8_t* glyph;
        // Most characters: a single byte whose glyph is kept in memory
        // (never a CR, a TAB or a lead byte, which have no glyph of their
        // own).
        const uint16_t n = static_cast<uint16_t>(SingleByteGlyphs.glyph[c]);
        if (n < ram_limit && x <= window_limit) {
            glyph = may_pass_over && pass_over_limit >= x + full_advance ? nullptr : ram + size_t{n} * 8;
        } else {
            uint16_t code = 0;
            uint16_t sjis = 0;
            int single = -1;
            if (is_sjis_lead(c)) {
                // The partner is taken even when it lies just past count.
                sjis = static_cast<uint16_t>(c << 8 | *p++);
            } else if (c == cr) {
                code = line_end_mark;
                ended_at_cr = true;
            } else if (c == tab) {
                x = left_margin +
                    (static_cast<unsigned>(x - left_margin) / tab_width + 1) * tab_width;
                continue;
            } else {
                single = c;
            }
            const bool passed_over = may_pass_over && pass_over_limit >= x + full_advance;
            glyph = passed_over ? nullptr : cell_glyph(code, sjis, single, x);
        }
        // One place that puts a glyph into the window, so that it is inline.
        if (glyph != nullptr) {
            if (x + glyph_size > window.end) open_window(window, row_start, x);
            place_glyph(window, glyph, x);
        }
        if (ended_at_cr) break;
        x += full_advance;
    }
    put_window(window);
    leave_last_glyph(window);
    return ended_at_cr;
}

bool draw_characters(const uint8_t* text, int count, int16_t row, int pass_over_limit) {
    // The pen starts at the margin: below the second cell nothing is
    // passed over.
    if (pass_over_limit >= left_margin + full_advance)
        return draw_row_characters<true>(text, count, row, pass_over_limit);
    return draw_row_characters<false>(text, count, row, pass_over_limit);
}

}  // namespace

void draw_text_row(const uint8_t* text, int16_t count, int16_t row, int16_t mode) {
    bool on_cursor_row = row == cursor_text_row();
    if (mode == cursor_mode && on_cursor_row)
        clear_row_from_cursor(row);
    else
        clear_text_row(row);
    // With mode 0 the limit is 0 and nothing is passed over.
    int pass_over_limit = on_cursor_row ? mode * ViewState.cursor_x : -1;
    if (draw_characters(text, count, row, pass_over_limit)) return;   // no copy after a CR
    lcd_refresh();
}

void put_text_row(const uint8_t* text, int16_t count, int16_t row) {
    draw_characters(text, count, row, -1);
}

void clear_row_from_cursor(int16_t row) {
    uint16_t c = static_cast<uint16_t>(left_margin + ViewState.cursor_x) / 8;
    clear_row_span(row, static_cast<int16_t>(c), static_cast<int16_t>(frame_stride - c));
}
