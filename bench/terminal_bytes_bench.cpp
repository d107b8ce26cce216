// What the terminal front end writes for one key: the changed cells after a
// typed character, a cursor move and a scroll, beside a full repaint of the
// LCD.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>

#include "bench_state.h"
#include "display/frame_buffer.h"
#include "platform/linux/frontend.h"
#include "platform/linux/terminal_screen.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

namespace {

void terminal_bytes(benchmark::State& state, const std::function<void()>& place,
                    const std::function<void()>& key) {
    bench_open_document(numbered_document());
    place();
    TerminalPainter painter;
    const size_t full = painter.full(terminal_frame_cols, terminal_frame_rows, lcd_memory()).size();
    bench_snapshot();
    size_t written = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_restore();
        lcd_refresh();
        painter.full(terminal_frame_cols, terminal_frame_rows, lcd_memory());
        key();
        state.ResumeTiming();
        written = painter.changes(lcd_memory()).size();
    }
    state.counters["bytes_per_key"] = static_cast<double>(written);
    state.counters["full_repaint_bytes"] = static_cast<double>(full);
}

void middle() {
    layout_through(max_line);
    const int16_t line = static_cast<int16_t>(LineTable.line_count / 2);
    ViewState.top_line = static_cast<int16_t>(line - 2);
    ViewState.cursor_line = line;
    ViewState.cursor_col = 5;
    redraw_window(redraw_all);
}

void bottom_row() {
    middle();
    ViewState.top_line = static_cast<int16_t>(ViewState.cursor_line - text_rows + 1);
    redraw_window(redraw_all);
}

void TerminalTypeChar(benchmark::State& s) { terminal_bytes(s, middle, [] { insert_text("a"); }); }
void TerminalCursorMove(benchmark::State& s) { terminal_bytes(s, middle, cursor_right); }
void TerminalScroll(benchmark::State& s) { terminal_bytes(s, bottom_row, cursor_down); }

BENCHMARK(TerminalTypeChar);
BENCHMARK(TerminalCursorMove);
BENCHMARK(TerminalScroll);

}  // namespace
