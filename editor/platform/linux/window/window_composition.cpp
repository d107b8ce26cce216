#include "platform/linux/window/window_composition.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/screen/editor_font_glyphs.h"
#include "platform/screen/text_glyphs.h"

namespace {

constexpr int lcd_width = 240;
constexpr int lcd_height = 64;
constexpr int cols = 26;
constexpr int pitch = 9;      // a cell: the bar's column and 8 of glyph
constexpr int cell_left = 3;  // x of column 0's glyph
constexpr int status_row = 6;

std::vector<uint8_t> font;
bool font_read = false;
std::string text;
int ime_cursor = -1;
int clause_first = -1, clause_end = -1;  // the selected clause, in characters
std::vector<uint64_t> glyphs;
// Each LCD pixel: 0 not covered, 1 ground, 2 ink.
uint8_t cover[lcd_height][lcd_width];

// One character: its glyph and the underline in the pixel row below it;
// inverted, the clause being converted (the bar's column stays clear).
void put_cell(int row, int col, uint64_t bits, bool inverted) {
    const int left = cell_left + pitch * col - 1, top = pitch * row;
    for (int y = top; y < top + pitch && y < lcd_height; ++y)
        for (int x = left; x < left + pitch && x < lcd_width; ++x) cover[y][x] = 1;
    for (int k = 0; k < 9 && top + k < lcd_height; ++k)
        for (int b = 0; b < 8; ++b) {
            const bool ink = k == 8 || (bits >> (8 * (7 - k)) & (0x80u >> b));
            cover[top + k][left + 1 + b] = ink != inverted ? 2 : 1;
        }
}

void put_bar(int row, int col) {
    const int x = cell_left + pitch * col - 1;
    if (x >= lcd_width) return;
    for (int y = pitch * row; y < pitch * row + pitch && y < lcd_height; ++y) cover[y][x] = 2;
}

}  // namespace

bool window_composition_set(const std::string& utf8, int cursor, int clause_start, int clause_length) {
    const int first = clause_start >= 0 && clause_length > 0 ? clause_start : -1;
    const int end = first >= 0 ? clause_start + clause_length : -1;
    if (utf8 == text && cursor == ime_cursor && first == clause_first && end == clause_end) return false;
    text = utf8;
    ime_cursor = cursor;
    clause_first = first;
    clause_end = end;
    if (!font_read && !text.empty()) font_read = read_editor_font(font);
    glyphs = glyphs_of_text(text.c_str(), font);
    if (ime_cursor > static_cast<int>(glyphs.size())) ime_cursor = static_cast<int>(glyphs.size());
    return true;
}

void window_composition_place(int cursor_x, int cursor_y) {
    std::memset(cover, 0, sizeof cover);
    if (glyphs.empty()) return;
    int col = cursor_x / pitch, row = cursor_y / pitch;
    if (col < 0 || col > cols) col = 0;
    if (row < 0 || row > status_row) row = 0;
    // The rows it may use, and its first cell among them.
    const int first_row = row == status_row ? status_row : 0;
    const int cells = (row == status_row ? 1 : status_row) * cols;
    int start = (row - first_row) * cols + col;
    const int n = static_cast<int>(glyphs.size());
    // Too long for the rows: the end shows, and the input method's cursor.
    int skip = n > cells ? n - cells : 0;
    if (ime_cursor >= 0 && ime_cursor < skip) skip = ime_cursor;
    const int shown = n - skip < cells ? n - skip : cells;
    if (start + shown > cells) start = cells - shown;
    for (int i = 0; i < shown; ++i) {
        const int at = start + i;
        const int k = skip + i;
        put_cell(first_row + at / cols, at % cols, glyphs[k], k >= clause_first && k < clause_end);
    }
    if (ime_cursor >= skip && ime_cursor <= skip + shown) {
        const int at = start + ime_cursor - skip;
        // After the row's last cell the bar stands at its right edge.
        if (at % cols == 0 && at > 0 && ime_cursor - skip == shown)
            put_bar(first_row + at / cols - 1, cols);
        else
            put_bar(first_row + at / cols, at % cols);
    }
}

bool window_composition_covers(int x, int y, bool& ink) {
    const uint8_t c = cover[y][x];
    ink = c == 2;
    return c != 0;
}
