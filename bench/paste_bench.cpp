// A paste of 10,000 characters (ASCII in lines of 50, with kana input on)
// typed through the keyboard as the front ends paste, and read by the
// editor's own key loop.  Counters: `refreshes`, the LCD refreshes the
// editor makes for it; `held_back`, those made while the paste was being
// typed, which the front ends do not show (they show the LCD once the
// editor waits again: one picture); `after_last_key`, any others.
#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <string>

#include "bench_state.h"
#include "control/main_loop.h"
#include "kana/kana_input.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/test_hooks.h"
#include "text/text_buffer.h"

// lcd_refresh is wrapped at link time (CMakeLists.txt) to count its calls.
int refresh_calls = 0;
int held_calls = 0;  // made while a paste is being typed
extern "C++" void __real__Z11lcd_refreshv() __asm__("__real__Z11lcd_refreshv");
extern "C++" void __wrap__Z11lcd_refreshv() __asm__("__wrap__Z11lcd_refreshv");
void __wrap__Z11lcd_refreshv() {
    ++refresh_calls;
    if (keyboard_holds_paste()) ++held_calls;
    __real__Z11lcd_refreshv();
}

namespace {

std::jmp_buf pasted;

void keys_ran_out() { std::longjmp(pasted, 1); }

std::string paste_text() {
    std::string text;
    for (int line = 0; line < 200; ++line) {
        for (int i = 0; i < 49; ++i) text += static_cast<char>('a' + (line + i) % 26);
        text += '\n';
    }
    return text;  // 200 x 50 = 10,000 characters
}

void Paste10000Characters(benchmark::State& state) {
    const std::string text = paste_text();
    see_editor_state({&EditorFlags.kana_mode, &EditorFlags.modified, &EditorFlags.learning, &KanaInputLine.open,
                      &TextBuffer.text, &TextBuffer.text_length, &ViewState.cursor_x, &ViewState.cursor_y});
    test_on_keys_exhausted(keys_ran_out);
    int refreshes = 0, held_back = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bench_open_document("\r\n");
        const uint16_t length_before = TextBuffer.text_length;
        EditorFlags.kana_mode = 1;
        test_clear_keys();
        refresh_calls = held_calls = 0;
        state.ResumeTiming();
        keyboard_paste(text.data(), text.size());
        if (setjmp(pasted) == 0) main_loop();
        state.PauseTiming();
        refreshes = refresh_calls;
        held_back = held_calls;
        if (TextBuffer.text_length != length_before + 9800 + 2 * 200 || EditorFlags.kana_mode != 1)
        {
            std::fprintf(stderr, "length %u kana %u\n", TextBuffer.text_length, EditorFlags.kana_mode);
            state.SkipWithError("the paste did not land as typed");
            break;
        }
        state.ResumeTiming();
    }
    test_on_keys_exhausted(nullptr);
    test_clear_keys();
    see_editor_state({});
    state.counters["refreshes"] = refreshes;
    state.counters["held_back"] = held_back;
    state.counters["after_last_key"] = refreshes - held_back;
}
BENCHMARK(Paste10000Characters)->Unit(benchmark::kMillisecond);

}  // namespace
