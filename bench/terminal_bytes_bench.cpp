// What the terminal front end writes for one key, as the net change it
// sends when the editor next waits: a character typed at the end of a line
// and in its middle, Enter, cursor moves, a scroll of the window.  Each is
// reported beside its floor, the bytes of the cells that really change
// (one quadrant block or space each, no cursor moves), and a full repaint.
// The key is typed twice from the same place: the first leaves the
// terminal's cursor where a run of such keys would leave it, the second is
// measured.  The glyphs are the default font's when it is installed
// (MIBR_BENCH_FONT, else c:\font\elisa100.fnt under MIBR_ROOT or the default
// root), since how much of a cell is inked decides what it costs; else the
// benchmarks' own dense pattern (counter default_font 0).  The TerminalText
// ones measure the text picture (MIBR_TERMINAL=text) in an 80 x 24
// terminal described by xterm-256color's terminfo entry, whose floor is the
// UTF-8 bytes of the cells that change (two spaces for a blank one).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_state.h"
#include "display/font.h"
#include "display/frame_buffer.h"
#include "platform/machine/lcd_controller.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/terminal/terminal_caps.h"
#include "platform/linux/terminal/quadrant_painter.h"
#include "platform/linux/terminal/text_painter.h"
#include "platform/screen/lcd_text.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

namespace {

struct CellChange {
    int cells = 0;
    int bytes = 0;
};

CellChange changed_cells(const uint8_t* before, const uint8_t* after) {
    CellChange d;
    for (int r = 0; r < terminal_lcd_rows; ++r)
        for (int c = 0; c < terminal_lcd_cols; ++c) {
            const uint8_t p = terminal_cell_pixels(after, c, r);
            if (p == terminal_cell_pixels(before, c, r)) continue;
            ++d.cells;
            d.bytes += terminal_quadrant_bytes(p);
        }
    return d;
}

uint8_t default_font[6878 * 8];

// The default font; false when it is not installed.  The editor keeps its
// first part in memory, the text picture reads every glyph.
bool load_default_font() {
    std::string path;
    if (const char* f = std::getenv("MIBR_BENCH_FONT"); f && *f)
        path = f;
    else if (const char* root = std::getenv("MIBR_ROOT"); root && *root)
        path = std::string(root) + "/c/font/elisa100.fnt";
    else if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        path = std::string(data) + "/mibr/c/font/elisa100.fnt";
    else if (const char* home = std::getenv("HOME"))
        path = std::string(home) + "/.local/share/mibr/c/font/elisa100.fnt";
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    const bool whole = std::fread(default_font, 1, sizeof default_font, f) >= size_t(ram_font_bytes);
    std::fclose(f);
    return whole;
}

// Lines of words that differ from line to line, so that a scroll changes
// most cells of the window.
std::string varied_document() {
    std::string doc;
    uint32_t seed = 12345;
    for (int i = 0; i < 400; ++i) {
        int length = 0;
        while (length < 22) {
            seed = seed * 1103515245u + 12345u;
            const int word = 2 + static_cast<int>(seed >> 16) % 6;
            for (int k = 0; k < word; ++k) {
                seed = seed * 1103515245u + 12345u;
                doc += static_cast<char>('a' + (seed >> 16) % 26);
            }
            doc += ' ';
            length += word + 1;
        }
        doc += "\r\n";
    }
    return doc;
}

void terminal_bytes(benchmark::State& state, const std::function<void()>& place,
                    const std::function<void()>& key, const std::string& doc = numbered_document()) {
    bench_open_document(doc);
    const bool real_font = load_default_font();
    if (real_font) RamFont = default_font;
    place();
    lcd_refresh();
    bench_snapshot();
    QuadrantPainter painter;
    painter.set_plain_line_feed(true);
    const size_t full = painter.full(terminal_frame_cols, terminal_frame_rows, lcd_memory()).size();
    size_t written = 0;
    CellChange floor;
    uint8_t before[1920];
    for (auto _ : state) {
        state.PauseTiming();
        bench_restore();
        lcd_refresh();
        painter.full(terminal_frame_cols, terminal_frame_rows, lcd_memory());
        key();
        painter.changes(lcd_memory());
        std::memcpy(before, lcd_memory(), sizeof before);
        key();
        state.ResumeTiming();
        written = painter.changes(lcd_memory()).size();
        state.PauseTiming();
        floor = changed_cells(before, lcd_memory());
        state.ResumeTiming();
    }
    state.counters["bytes_per_key"] = static_cast<double>(written);
    state.counters["floor_bytes"] = floor.bytes;
    state.counters["cells_changed"] = floor.cells;
    state.counters["full_repaint_bytes"] = static_cast<double>(full);
    state.counters["default_font"] = real_font;
}

int utf8_bytes(uint32_t u) { return u == lcd_text_blank ? 2 : u < 0x80 ? 1 : u < 0x800 ? 2 : 3; }

void text_bytes(benchmark::State& state, const std::function<void()>& place, const std::function<void()>& key,
                const std::string& doc = numbered_document()) {
    static TerminalCaps caps;
    if (!load_terminal_caps("xterm-256color", caps)) {
        state.SkipWithError("no terminfo entry for xterm-256color");
        return;
    }
    bench_open_document(doc);
    const bool real_font = load_default_font();
    if (real_font) RamFont = default_font;
    static LcdGlyphs glyphs;
    if (real_font) {
        lcd_glyphs_from_font(glyphs, default_font, sizeof default_font);
    } else {
        std::vector<uint8_t> font(6878 * 8);
        std::memcpy(font.data(), RamFont, ram_font_bytes);
        lcd_glyphs_from_font(glyphs, font.data(), ram_font_bytes);
    }
    place();
    lcd_refresh();
    bench_snapshot();
    TextPainter painter(caps);
    LcdText text, before;
    lcd_text_read(glyphs, lcd_memory(), text);
    const size_t full = painter.full(80, 24, text).size();
    size_t written = 0;
    int floor_bytes = 0, cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_restore();
        lcd_refresh();
        lcd_text_read(glyphs, lcd_memory(), text);
        painter.full(80, 24, text);
        key();
        lcd_text_read(glyphs, lcd_memory(), before);
        painter.changes(before);
        key();
        state.ResumeTiming();
        lcd_text_read(glyphs, lcd_memory(), text);
        written = painter.changes(text).size();
        state.PauseTiming();
        floor_bytes = cells = 0;
        for (int r = 0; r < lcd_text_rows; ++r)
            for (int c = 0; c < lcd_text_cols; ++c)
                if (text.cells[r][c] != before.cells[r][c]) {
                    ++cells;
                    floor_bytes += utf8_bytes(text.cells[r][c]);
                }
        state.ResumeTiming();
    }
    state.counters["bytes_per_key"] = static_cast<double>(written);
    state.counters["floor_bytes"] = floor_bytes;
    state.counters["cells_changed"] = cells;
    state.counters["full_repaint_bytes"] = static_cast<double>(full);
    state.counters["default_font"] = real_font;
}

void middle() {
    layout_through(max_line);
    const int16_t line = static_cast<int16_t>(LineTable.line_count / 2);
    ViewState.top_line = static_cast<int16_t>(line - 2);
    ViewState.cursor_line = line;
    ViewState.cursor_col = 5;
    redraw_window(redraw_all);
}

// The end of a line, where text is typed.
void at_line_end() {
    middle();
    line_end();
}

void bottom_row() {
    middle();
    ViewState.top_line = static_cast<int16_t>(ViewState.cursor_line - text_rows + 1);
    redraw_window(redraw_all);
}

void TerminalTypeAtEnd(benchmark::State& s) { terminal_bytes(s, at_line_end, [] { insert_text("a"); }); }
void TerminalTypeInMiddle(benchmark::State& s) { terminal_bytes(s, middle, [] { insert_text("a"); }); }
void TerminalEnter(benchmark::State& s) { terminal_bytes(s, at_line_end, [] { insert_text("\r\n"); }); }
void TerminalRight(benchmark::State& s) { terminal_bytes(s, middle, cursor_right); }
void TerminalDown(benchmark::State& s) { terminal_bytes(s, middle, cursor_down); }
void TerminalScroll(benchmark::State& s) { terminal_bytes(s, bottom_row, cursor_down); }
void TerminalScrollVaried(benchmark::State& s) { terminal_bytes(s, bottom_row, cursor_down, varied_document()); }

void TerminalTextTypeAtEnd(benchmark::State& s) { text_bytes(s, at_line_end, [] { insert_text("a"); }); }
void TerminalTextTypeInMiddle(benchmark::State& s) { text_bytes(s, middle, [] { insert_text("a"); }); }
void TerminalTextEnter(benchmark::State& s) { text_bytes(s, at_line_end, [] { insert_text("\r\n"); }); }
void TerminalTextRight(benchmark::State& s) { text_bytes(s, middle, cursor_right); }
void TerminalTextDown(benchmark::State& s) { text_bytes(s, middle, cursor_down); }
void TerminalTextScroll(benchmark::State& s) { text_bytes(s, bottom_row, cursor_down); }
void TerminalTextScrollVaried(benchmark::State& s) { text_bytes(s, bottom_row, cursor_down, varied_document()); }

BENCHMARK(TerminalTextTypeAtEnd);
BENCHMARK(TerminalTextTypeInMiddle);
BENCHMARK(TerminalTextEnter);
BENCHMARK(TerminalTextRight);
BENCHMARK(TerminalTextDown);
BENCHMARK(TerminalTextScroll);
BENCHMARK(TerminalTextScrollVaried);
BENCHMARK(TerminalTypeAtEnd);
BENCHMARK(TerminalTypeInMiddle);
BENCHMARK(TerminalEnter);
BENCHMARK(TerminalRight);
BENCHMARK(TerminalDown);
BENCHMARK(TerminalScroll);
BENCHMARK(TerminalScrollVaried);

}  // namespace
