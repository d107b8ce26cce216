// The window onto jisyo.dic and reading bytes and lines out of it.
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"

WindowStateRecord WindowState;
char search_line[dict_line_size];

namespace {

// The stretch last asked for, when fewer bytes than that were read: lets a
// repeated request for it keep the window (and any order learned in it).
bool short_window = false;
int32_t asked_end = 0;

}  // namespace

void reset_window() {
    WindowState = WindowStateRecord{};
    short_window = false;
    asked_end = 0;
}

void load_window(int32_t start, int32_t end) {
    WindowStateRecord& w = WindowState;
    if (start == w.window_start && end == w.window_end) return;
    if (short_window && start == w.window_start && end == asked_end) return;

    // Never more than the block holds; nothing before the file's start.
    int64_t want = static_cast<int64_t>(end) - start;
    if (want < 0 || start < 0) want = 0;
    if (want > dict_window_bytes) want = dict_window_bytes;

    size_t got = 0;
    if (want > 0 && DictFile && fseek(DictFile, start, SEEK_SET) == 0)
        got = fread(DictWindow, 1, static_cast<size_t>(want), DictFile);

    w.window_start = start;
    w.window_end = static_cast<int32_t>(start + static_cast<int64_t>(got));
    short_window = w.window_end != end;
    asked_end = end;
}

int16_t read_dict_byte() {
    WindowStateRecord& w = WindowState;
    if (w.dict_pos >= w.window_end || w.dict_pos < w.window_start) return -1;
    int16_t b = DictWindow[w.dict_pos - w.window_start];
    ++w.dict_pos;
    return b;
}

char* read_dict_line(char* out) {
    WindowStateRecord& w = WindowState;
    if (w.dict_pos >= w.window_end || w.dict_pos < w.window_start) return nullptr;
    w.line_pos = w.dict_pos;
    int copied = 0;
    bool at_end = false;
    while (!at_end && w.dict_pos < w.window_end) {
        uint8_t b = DictWindow[w.dict_pos - w.window_start];
        ++w.dict_pos;
        if (copied < dict_line_size - 1) out[copied++] = static_cast<char>(b);
        at_end = b == '\n';
    }
    out[copied] = '\0';
    return out + copied;
}

int32_t read_dict_line_at(char* out, int32_t pos) {
    WindowState.dict_pos = pos;
    if (!read_dict_line(out)) return -1;
    return WindowState.dict_pos;
}
