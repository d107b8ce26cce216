// Moving a committed candidate to the front of its dictionary line, in the
// window and, with learning on, in jisyo.dic at the line's place.
#include "dictionary/learning.h"

#include <cstring>

#include "dictionary/conversion.h"
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"
#include "text/text_buffer.h"

namespace {

// Where the line at line_pos sits in the window, when count bytes from there
// are all inside it; -1 otherwise.
int32_t window_offset(int32_t count) {
    const WindowStateRecord& w = WindowState;
    int64_t off = static_cast<int64_t>(w.line_pos) - w.window_start;
    int64_t held = static_cast<int64_t>(w.window_end) - w.window_start;
    if (off < 0 || count < 0 || off + count > held) return -1;
    return static_cast<int32_t>(off);
}

// The first place where the candidate stands as a whole field, "/" on both
// sides, after the first space; -1 when there is none.
int32_t find_field(const char* line, size_t m, const char* cand, size_t n, size_t after) {
    for (size_t p = after + 1; p + n < m; ++p) {
        if (line[p - 1] == '/' && line[p + n] == '/' && memcmp(line + p, cand, n) == 0)
            return static_cast<int32_t>(p);
    }
    return -1;
}

}  // namespace

void learn_candidate(const char* candidate) {
    char* line = CandidateWalker.candidate_line;
    const size_t m = strlen(line);
    const size_t n = strlen(candidate);
    if (n >= dict_candidate_size) return;

    // The line is learned on only while the window still holds exactly it
    // at line_pos: then the rewrite stays inside the line's own bytes.
    int32_t off = window_offset(static_cast<int32_t>(m));
    if (off == -1 || memcmp(DictWindow + off, line, m) != 0) return;

    const char* space = static_cast<const char*>(memchr(line, ' ', m));
    if (!space) return;
    const size_t s = static_cast<size_t>(space - line);
    if (s + 1 >= m || line[s + 1] != '/') return;
    int32_t found = find_field(line, m, candidate, n, s + 1);
    if (found == -1) return;
    const size_t p = static_cast<size_t>(found);

    char moved[dict_candidate_size];
    memcpy(moved, candidate, n);
    // The "/" after the reading and the candidates before the found one go
    // n + 1 places on; the candidate takes their place.
    memmove(line + s + n + 2, line + s + 1, p - s - 2);
    memcpy(line + s + 2, moved, n);

    memcpy(DictWindow + off, line, m);
    if (EditorFlags.learning == 1) write_back(static_cast<int16_t>(m));
}

void write_back(int16_t count) {
    int32_t off = window_offset(count);
    if (off == -1 || count <= 0 || !DictFile) return;
    // Writing at the wrong place would damage another line: no seek, no write.
    if (fseek(DictFile, WindowState.line_pos, SEEK_SET) != 0) return;
    fwrite(DictWindow + off, static_cast<size_t>(count), 1, DictFile);
    // The few bytes go to the file at once: a run killed later keeps them.
    fflush(DictFile);
}
