// The kana line and the kanji conversion: a whole composition, a conversion
// that walks every candidate of every stem in a full stretch of the
// dictionary, and learning with write-back.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include "bench_state.h"
#include "dictionary/conversion.h"
#include "dictionary/dict_files.h"
#include "dictionary/learning.h"
#include "kana/kana_input.h"
#include "platform/linux/test_hooks.h"
#include "text/editing.h"
#include "text/text_buffer.h"

namespace {

const std::string kana_a = "\x82\xa0";   // あ

uint16_t ascii_key(char c) {
    // Scan codes do not matter to the kana line; it reads the ASCII byte.
    return static_cast<uint16_t>(static_cast<uint8_t>(c));
}
constexpr uint16_t space_key = 0x3920;
constexpr uint16_t enter_key = 0x1C0D;
constexpr uint16_t esc_key = 0x011B;

// The n-th two-byte kanji of level 1, as Shift-JIS.
std::string kanji(int n) {
    int lead = 0x88 + n / 188;
    int t = n % 188;
    int trail = t < 63 ? 0x40 + t : 0x80 + (t - 63);
    if (lead == 0x88 && trail < 0x9F) trail += 0x5F;  // level 1 starts at 889Fh
    return std::string{static_cast<char>(lead), static_cast<char>(trail)};
}

std::string line_of(const std::string& reading, int first, int count) {
    std::string l = reading + " /";
    for (int i = 0; i < count; ++i) l += kanji(first + i) + "/";
    return l + "\n";
}

int candidates_per_line = 100;

// One stretch, the readings あ, ああ and あああ with two lines of candidates
// each, and filler readings up to the 26624-byte limit of the window.
void open_full_stretch() {
    std::vector<std::string> lines;
    std::string r;
    for (int k = 1; k <= 3; ++k) {
        r += kana_a;
        lines.push_back(line_of(r, 0, candidates_per_line));
        lines.push_back(line_of(r, candidates_per_line, candidates_per_line));
    }
    size_t size = 0;
    for (auto& l : lines) size += l.size();
    for (int n = 0; size < 26000; ++n) {
        std::string filler = kana_a + "\x82" + static_cast<char>(0xA1 + n % 80) + kanji(n);
        std::string l = line_of(filler, n, 20);
        if (size + l.size() > 26600) break;
        lines.push_back(l);
        size += l.size();
    }
    std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
        std::string ka = a.substr(0, a.find(' ') + 1), kb = b.substr(0, b.find(' ') + 1);
        return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end(),
                                            [](char x, char y) {
                                                return static_cast<uint8_t>(x) < static_cast<uint8_t>(y);
                                            });
    });
    std::string dic;
    for (auto& l : lines) dic += l;
    auto record = [](uint16_t key, int32_t offset) {
        std::string rec(6, '\0');
        rec[0] = static_cast<char>(key & 0xFF);
        rec[1] = static_cast<char>(key >> 8);
        for (int i = 0; i < 4; ++i) rec[2 + i] = static_cast<char>((offset >> (8 * i)) & 0xFF);
        return rec;
    };
    std::string idx = record(0x82A0, 0) + record(0xFFFF, static_cast<int32_t>(dic.size()));
    bench_open_dictionary(idx, dic);
}

double memmove_ns(int bytes) {
    static uint8_t area[2048];
    const int rounds = 20000;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        std::memmove(area + 1, area, static_cast<size_t>(bytes));
        benchmark::DoNotOptimize(area);
        benchmark::ClobberMemory();
    }
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / rounds;
}

void KanaComposition(benchmark::State& state) {
    bench_open_document(many_lines_document());
    bench_snapshot();
    const std::string typed = "anjidoushawokaimashita";
    std::vector<uint16_t> keys;
    for (size_t i = 1; i < typed.size(); ++i) keys.push_back(ascii_key(typed[i]));
    keys.push_back(enter_key);
    bench_count_start();
    test_queue_keys(keys);
    kana_input(static_cast<uint8_t>(typed[0]));
    const int refreshes = bench_refreshes();
    bench_restore();
    for (auto _ : state) {
        state.PauseTiming();
        test_queue_keys(keys);
        state.ResumeTiming();
        kana_input(static_cast<uint8_t>(typed[0]));
        state.PauseTiming();
        bench_restore();
        state.ResumeTiming();
    }
    state.counters["keys"] = static_cast<double>(typed.size() + 1);
    state.counters["refreshes"] = refreshes;
}
BENCHMARK(KanaComposition);

void ConversionWalk(benchmark::State& state) {
    bench_open_document(many_lines_document());
    open_full_stretch();
    bench_snapshot();
    // あああ, then every candidate of every stem and the unconverted kana.
    std::vector<uint16_t> keys = {ascii_key('a'), ascii_key('a')};
    const int spaces = 3 * 2 * candidates_per_line + 1;
    for (int i = 0; i < spaces; ++i) keys.push_back(space_key);
    keys.push_back(esc_key);
    keys.push_back(esc_key);
    for (auto _ : state) {
        state.PauseTiming();
        test_queue_keys(keys);
        state.ResumeTiming();
        kana_input('a');
        state.PauseTiming();
        bench_restore();
        state.ResumeTiming();
    }
    state.counters["candidates"] = spaces - 1;
    state.counters["window_bytes"] = static_cast<double>(dict_window_bytes);
}
BENCHMARK(ConversionWalk);

void LearnWithWriteBack(benchmark::State& state) {
    bench_open_document(many_lines_document());
    open_full_stretch();
    EditorFlags.learning = 1;
    const std::string reading = kana_a;
    int line_bytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The candidate that now stands last on the first line of あ: each
        // round moves the farthest one to the front.
        get_candidate(reading.c_str(), first_candidate);
        std::string line = CandidateWalker.candidate_line;
        line_bytes = static_cast<int>(line.size());
        size_t end = line.rfind('/');
        size_t begin = line.rfind('/', end - 1) + 1;
        std::string last = line.substr(begin, end - begin);
        state.ResumeTiming();
        learn_candidate(last.c_str());
    }
    EditorFlags.learning = 0;
    state.counters["line_bytes"] = line_bytes;
    state.counters["floor_ns"] = memmove_ns(line_bytes);
}
BENCHMARK(LearnWithWriteBack);

}  // namespace
