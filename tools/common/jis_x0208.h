// The characters of JIS X 0208 as the editor's font holds them: which codes
// are assigned, where each one's glyph lies in the font file, and the
// conversions between JIS and Shift-JIS.
#pragma once

#include <cstdint>

namespace jis {

// Glyphs in the font file: one for every assigned code from 2121h to 7425h.
constexpr int glyph_count = 6878;
constexpr int glyph_bytes = 8;
constexpr int font_file_bytes = glyph_count * glyph_bytes;   // 55024

// 1 when the JIS code (row byte high) is an assigned character of JIS X 0208.
bool is_assigned(std::uint16_t code);

// The glyph number of an assigned code in the font file, or -1 when the
// code is unassigned or lies beyond the last glyph (7426h).
int glyph_number(std::uint16_t code);

// 1 when the editor can draw the code: assigned and inside the font file.
inline bool is_drawable(std::uint16_t code) { return glyph_number(code) >= 0; }

// Calls f(code, glyph) for every drawable code, in glyph order.
template <typename F>
void for_each_glyph(F f);

std::uint16_t jis_to_sjis(std::uint16_t code);
std::uint16_t sjis_to_jis(std::uint16_t code);

// Shift-JIS lead and trail byte tests.
inline bool is_sjis_lead(unsigned b) { return (b >= 0x81 && b <= 0x9f) || (b >= 0xe0 && b <= 0xfc); }
inline bool is_sjis_trail(unsigned b) { return b >= 0x40 && b <= 0xfc && b != 0x7f; }

// --- implementation of the template -----------------------------------

struct AssignedRun {
    std::uint16_t first;
    std::uint16_t last;
};
// The assigned codes as runs within rows, in code order.
extern const AssignedRun assigned_runs[];
extern const int assigned_run_count;

template <typename F>
void for_each_glyph(F f) {
    for (int i = 0; i < assigned_run_count; ++i) {
        const AssignedRun& run = assigned_runs[i];
        for (unsigned row = run.first >> 8; row <= (run.last >> 8u); ++row) {
            unsigned from = row == (run.first >> 8u) ? (run.first & 0xffu) : 0x21;
            unsigned to = row == (run.last >> 8u) ? (run.last & 0xffu) : 0x7e;
            for (unsigned cell = from; cell <= to; ++cell) {
                std::uint16_t code = static_cast<std::uint16_t>(row << 8 | cell);
                int g = glyph_number(code);
                if (g >= 0) f(code, g);
            }
        }
    }
}

}  // namespace jis
