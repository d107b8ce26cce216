// What each key of the editor costs, beside the floor of the work it cannot
// avoid: moving the same bytes with memmove for a change of the text, and
// copying 1920 bytes for every LCD refresh the key makes.  The counters
// give the refreshes and rows drawn per key, which the design fixes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>

#include "bench_state.h"
#include "display/frame_buffer.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

namespace {

uint8_t floor_area[text_capacity + 64];
uint8_t lcd_copy[frame_bytes];

// Time of the floor: `moved` bytes moved by memmove and `refreshes` copies of
// the frame buffer, per key.
double floor_ns(int moved, int refreshes) {
    const int rounds = 20000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        if (moved > 0) std::memmove(floor_area + 1, floor_area, static_cast<size_t>(moved));
        for (int r = 0; r < refreshes; ++r) {
            std::memcpy(lcd_copy, FrameBuffer, frame_bytes);
            benchmark::DoNotOptimize(lcd_copy);
        }
        benchmark::DoNotOptimize(floor_area);
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

enum class Doc { full, many_lines };

void open(Doc d) { bench_open_document(d == Doc::full ? full_document() : many_lines_document()); }

// Runs one key operation from the same starting state every iteration.
// place: puts the cursor where the key is pressed (not timed); key: the key.
void run_key(benchmark::State& state, Doc doc, const std::function<void()>& place,
             const std::function<void()>& key, bool changes_text) {
    open(doc);
    place();
    bench_snapshot();
    const uint16_t length_before = TextBuffer.text_length;
    const uint16_t moved = static_cast<uint16_t>(TextBuffer.text_length - ViewState.cursor_byte);

    bench_count_start();
    key();
    const int refreshes = bench_refreshes();
    const int rows = bench_rows_drawn();
    bench_restore();

    for (auto _ : state) {
        key();
        state.PauseTiming();
        bench_restore();
        state.ResumeTiming();
    }
    (void)length_before;
    state.counters["refreshes"] = refreshes;
    state.counters["rows_drawn"] = rows;
    state.counters["floor_ns"] = floor_ns(changes_text ? moved : 0, refreshes);
}

void cursor_at(int16_t line, int16_t col) {
    layout_through(static_cast<int16_t>(line + text_rows + 1));
    ViewState.top_line = line > 2 ? static_cast<int16_t>(line - 2) : 0;
    ViewState.cursor_line = line;
    ViewState.cursor_col = col;
    redraw_window(redraw_all);
}

int16_t last_line() {
    layout_through(max_line);
    return static_cast<int16_t>(LineTable.line_count - 1);
}

void middle() { cursor_at(static_cast<int16_t>(last_line() / 2), 5); }
void start() { cursor_at(0, 0); }
void end() {
    int16_t l = last_line();
    cursor_at(l, LineTable.line_chars[l]);
}
void middle_col0() { cursor_at(static_cast<int16_t>(last_line() / 2), 0); }
void bottom_row() {
    int16_t l = static_cast<int16_t>(last_line() / 2);
    cursor_at(l, 3);
    ViewState.top_line = static_cast<int16_t>(l - text_rows + 1);
    redraw_window(redraw_all);
}
void top_row() {
    int16_t l = static_cast<int16_t>(last_line() / 2);
    cursor_at(l, 3);
    ViewState.top_line = l;
    redraw_window(redraw_all);
}

void type_char() { insert_text("a"); }
void enter() { insert_text("\r\n"); }
void backspace() {
    step_left();
    delete_chars(1);
}

#define KEY_BENCH(name, place, key, changes)                                              \
    void name##_full(benchmark::State& s) { run_key(s, Doc::full, place, key, changes); } \
    void name##_lines(benchmark::State& s) { run_key(s, Doc::many_lines, place, key, changes); } \
    BENCHMARK(name##_full);                                                              \
    BENCHMARK(name##_lines);

KEY_BENCH(TypeAtStart, start, type_char, true)
KEY_BENCH(TypeInMiddle, middle, type_char, true)
KEY_BENCH(TypeAtEnd, end, type_char, true)
KEY_BENCH(Enter, middle, enter, true)
KEY_BENCH(BackspaceJoin, middle_col0, backspace, true)
KEY_BENCH(Right, middle, cursor_right, false)
KEY_BENCH(Left, middle, cursor_left, false)
KEY_BENCH(Up, middle, cursor_up, false)
KEY_BENCH(Down, middle, cursor_down, false)
KEY_BENCH(DownScroll, bottom_row, cursor_down, false)
KEY_BENCH(UpScroll, top_row, cursor_up, false)
KEY_BENCH(PgUp, middle, page_up, false)
KEY_BENCH(PgDn, middle, page_down, false)
KEY_BENCH(CtrlE, start, text_end, false)
KEY_BENCH(CtrlT, middle, text_start, false)
KEY_BENCH(CtrlD, middle, [] { clip_line(0); }, true)
// The line is cut first, so that pasting it back fits even the full document.
KEY_BENCH(CtrlV, [] { middle(); clip_line(0); }, paste_line, true)

void LcdRefresh(benchmark::State& state) {
    open(Doc::full);
    for (auto _ : state) lcd_refresh();
    state.counters["refreshes"] = 1;
    state.counters["floor_ns"] = floor_ns(0, 1);
}
BENCHMARK(LcdRefresh);

}  // namespace

BENCHMARK_MAIN();
