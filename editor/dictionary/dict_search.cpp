// Finding the line of a reading: bisection of its stretch, then a scan.
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"

#include <cstring>

namespace {

constexpr int32_t scan_span = 512;

// The stretch of the first record with the key, as [lo, hi); false when the
// key has no record, no end record follows it, or its offsets make no
// stretch (negative, or decreasing).
bool stretch_of(uint16_t key, int32_t& lo, int32_t& hi) {
    const int16_t count = DictIndex.dict_index_count;
    for (int16_t i = 0; i < count; ++i) {
        if (DictIndex.records[i].key != key) continue;
        if (i + 1 >= count) return false;
        lo = DictIndex.records[i].offset;
        hi = DictIndex.records[i + 1].offset;
        return lo >= 0 && hi >= lo;
    }
    return false;
}

// Moves dict_pos just past the next LF, reading at most limit bytes; false
// when no LF came within them.
bool skip_line(int64_t limit) {
    for (; limit > 0; --limit) {
        int16_t b = read_dict_byte();
        if (b == -1) return false;
        if (b == '\n') return true;
    }
    return false;
}

bool is_reading_line(const char* line, const char* reading, size_t n) {
    return strncmp(line, reading, n) == 0 && line[n] == ' ';
}

}  // namespace

int32_t find_reading(const char* reading) {
    const size_t n = strlen(reading);
    if (n == 0) return -1;
    const uint16_t key = static_cast<uint16_t>(
        (static_cast<uint8_t>(reading[0]) << 8) | static_cast<uint8_t>(reading[1]));

    int32_t lo, hi;
    if (!stretch_of(key, lo, hi)) return -1;
    const int32_t start = lo;
    load_window(lo, hi);
    // Search only what was read: the file may end early, or the stretch may
    // be longer than the window.
    if (hi > WindowState.window_end) hi = WindowState.window_end;

    WindowStateRecord& w = WindowState;
    int32_t c = lo;
    w.dict_pos = lo;
    bool line_follows = true;   // a line begins after c, before hi
    for (bool first = true;; first = false) {
        if (c >= hi) return -1;
        // The line compared is the first to begin after c.  When none begins
        // before hi, or the window ends there, the text from c on belongs to
        // a line that reaches hi: c becomes the upper end, as after a line
        // that is not smaller, without comparing a line's tail.
        bool smaller = false;
        if (line_follows) {
            if (!read_dict_line(search_line)) {
                if (first) return -1;
            } else {
                // strncmp compares as unsigned bytes, and a line shorter than
                // the reading compares smaller.
                smaller = strncmp(search_line, reading, n) < 0;
            }
        }
        int32_t other;
        if (smaller) {
            if (c > lo) lo = c;
            other = hi;
        } else {
            if (c < hi) hi = c;
            other = lo;
        }
        c = static_cast<int32_t>((static_cast<int64_t>(c) + other) / 2);
        if (hi - lo < scan_span) break;
        w.dict_pos = c;
        line_follows = skip_line(static_cast<int64_t>(hi) - c);
    }

    // A lo inside the stretch is a middle point whose following line sorts
    // below the reading, so the text from it to the next LF is the tail of a
    // line that sorts below it too: it can only match by accident, and the
    // scan starts at the line after it.
    w.dict_pos = lo;
    if (lo != start) skip_line(static_cast<int64_t>(w.window_end) - lo);
    // hi may be the start of the line before the one sought (the line
    // compared was the first to begin after hi), so the scan stops only after
    // the first line that begins past hi.
    for (;;) {
        int32_t r = w.dict_pos;
        if (!read_dict_line(search_line)) return -1;
        if (is_reading_line(search_line, reading, n)) return r;
        if (r > hi) return -1;
    }
}
