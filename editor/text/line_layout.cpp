// One display line laid out from the text.  A line holds at most 26 cells,
// and every character that reaches the loop fits in one, so the layout
// counts cells instead of pixels and passes over a run of single-byte
// characters, and over a run of double-byte ones, without looking at each
// character's width.
#include "text/text_buffer.h"

#include <cstring>

namespace {

constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;
constexpr uint8_t tab = 0x09;
constexpr int cells_per_line = text_width / full_advance;   // 26
constexpr int cells_per_stop = tab_width / full_advance;    // 4
// A TAB that would move the pen to this cell or beyond does not fit: the
// pen would stand within one cell of the line's right limit.
constexpr int last_tab_stop = cells_per_line - 1;           // 25
static_assert(full_advance == half_advance && text_width % full_advance == 0 && tab_width % full_advance == 0,
              "the layout counts whole cells");

enum ByteKind : uint8_t { single_cell, lead_byte, line_end, tab_byte };

struct ByteKinds {
    uint8_t of[256];
};

// The lead bytes of Shift-JIS are 81h-9Fh and E0h-FCh.
constexpr ByteKinds make_byte_kinds() {
    ByteKinds k{};
    for (int b = 0; b < 256; ++b) {
        k.of[b] = b == cr                                               ? line_end
                  : b == tab                                            ? tab_byte
                  : (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC) ? lead_byte
                                                                         : single_cell;
    }
    return k;
}
constexpr ByteKinds byte_kinds = make_byte_kinds();

constexpr uint64_t ones = 0x0101010101010101ull, highs = 0x8080808080808080ull;

// The high bit of each byte of w that is a control byte (below 20h) or
// above 7Fh.  Bytes above the first such byte may be flagged too: only the
// lowest flag is sure.
inline uint64_t unprintable_flags(uint64_t w) { return (((w - 0x20 * ones) & ~w) | w) & highs; }

// The place in its word of the lowest flagged byte.
inline uint16_t first_flagged(uint64_t flags) {
#if defined(__GNUC__)
    return static_cast<uint16_t>(__builtin_ctzll(flags) / 8);
#else
    uint16_t k = 0;
    while (!(flags >> (8 * k + 7) & 1)) ++k;
    return k;
#endif
}

// How many of the room bytes at s, from the first, are single-byte
// characters (neither a lead byte, a CR nor a TAB): ASCII a word at a time,
// a control byte that is none of them (a LF) stepped over.
inline uint16_t single_cells(const uint8_t* s, uint16_t room) {
    uint16_t k = 0;
    while (k + 8 <= room) {
        uint64_t w;
        memcpy(&w, s + k, 8);
        const uint64_t flags = unprintable_flags(w);
        if (flags == 0) {
            k = static_cast<uint16_t>(k + 8);
            continue;
        }
        k = static_cast<uint16_t>(k + first_flagged(flags));
        if (s[k] >= 0x80) break;   // a lead byte or not: looked at below
        if (s[k] == cr || s[k] == tab) return k;
        ++k;
    }
    while (k < room && byte_kinds.of[s[k]] == single_cell) ++k;
    return k;
}

}  // namespace

LaidLine layout_line(uint16_t start) {
    const uint8_t* text = TextBuffer.text;
    const uint16_t length = TextBuffer.text_length;
    uint16_t p = start;
    int cells = 0;   // the pen's cell; a TAB moves it by more than one
    int count = 0;   // characters taken
    while (cells < cells_per_line && p < length) {
        const uint16_t room = static_cast<uint16_t>(
            length - p < cells_per_line - cells ? length - p : cells_per_line - cells);
        const uint16_t singles = single_cells(text + p, room);
        p = static_cast<uint16_t>(p + singles);
        cells += singles;
        count += singles;
        if (singles == room) break;   // the line is full, or the text ends
        switch (byte_kinds.of[text[p]]) {
        case lead_byte: {
            // A lead byte just before the closing CR has no partner
            // (char_bytes_at) and takes one cell as a single byte.
            const int32_t lone = length >= 3 ? length - 3 : -1;
            // A run of double-byte characters, four at a time while they
            // fill cells and none of them can be the lone lead byte.
            while (cells + 4 <= cells_per_line && p + 7 <= lone && byte_kinds.of[text[p + 2]] == lead_byte &&
                   byte_kinds.of[text[p + 4]] == lead_byte && byte_kinds.of[text[p + 6]] == lead_byte) {
                p = static_cast<uint16_t>(p + 8);
                cells += 4;
                count += 4;
                if (byte_kinds.of[text[p]] != lead_byte) break;
            }
            while (cells < cells_per_line && p < length && byte_kinds.of[text[p]] == lead_byte) {
                p = static_cast<uint16_t>(p + (p == lone ? 1 : 2));
                ++cells;
                ++count;
            }
            break;
        }
        case line_end:
            // The line end belongs to this line and ends it.
            ++p;
            if (p < length && text[p] == lf) ++p;
            return {p, static_cast<uint8_t>(count + 1)};
        case tab_byte: {
            const int stop = (cells / cells_per_stop + 1) * cells_per_stop;
            if (stop >= last_tab_stop) return {p, static_cast<uint8_t>(count)};   // begins the next line
            cells = stop;
            ++p;
            ++count;
            break;
        }
        default:
            break;
        }
    }
    return {p, static_cast<uint8_t>(count)};
}
