// Walking the candidates of a reading across its dictionary lines.
#include "dictionary/conversion.h"
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"

#include <cstring>

CandidateWalkerRecord CandidateWalker;

namespace {

// The byte after the first "/" of the line, or null when it has none.
char* after_first_slash(char* line) {
    char* s = strchr(line, '/');
    return s ? s + 1 : nullptr;
}

// The same, or the line's end when it has no "/" (nothing to take there).
char* after_first_slash_or_end(char* line) {
    char* s = after_first_slash(line);
    return s ? s : line + strlen(line);
}

// Reads the line after candidate_line; true when it continues the reading
// (the reading and a space), with candidate_cursor on its first candidate.
bool next_reading_line(const char* reading) {
    CandidateWalkerRecord& cw = CandidateWalker;
    int32_t p = read_dict_line_at(cw.candidate_line, cw.next_line_pos);
    const size_t n = strlen(reading);
    if (p == -1 || strncmp(cw.candidate_line, reading, n) != 0 || cw.candidate_line[n] != ' ') {
        cw.candidate_cursor = nullptr;   // nothing left to walk from
        return false;
    }
    cw.next_line_pos = p;
    cw.candidate_cursor = after_first_slash_or_end(cw.candidate_line);
    return true;
}

char* copy_out(const char* end) {
    CandidateWalkerRecord& cw = CandidateWalker;
    size_t len = static_cast<size_t>(end - cw.candidate_cursor);
    memcpy(cw.candidate, cw.candidate_cursor, len);
    cw.candidate[len] = '\0';
    return cw.candidate;
}

// From candidate_cursor on, the first candidate that ends in "/" and fits,
// going on into the reading's continuation lines; null when none is left.
char* take_forward(const char* reading, size_t max_bytes) {
    CandidateWalkerRecord& cw = CandidateWalker;
    for (;;) {
        char* end = strchr(cw.candidate_cursor, '/');
        if (!end) {
            // The line's candidates are used up.
            if (!next_reading_line(reading)) return nullptr;
            continue;
        }
        if (static_cast<size_t>(end - cw.candidate_cursor) <= max_bytes) return copy_out(end);
        cw.candidate_cursor = end + 1;
    }
}

// The nearest candidate before candidate_cursor on the same line that fits;
// the candidate stays when there is none.
char* take_backward(size_t max_bytes) {
    CandidateWalkerRecord& cw = CandidateWalker;
    char* const first = after_first_slash(cw.candidate_line);
    char* cursor = cw.candidate_cursor;
    for (;;) {
        if (!first || cursor <= first || cursor - 2 < cw.candidate_line || cursor[-2] == ' ')
            return cw.candidate;
        // cursor[-1] is the "/" before the current candidate; find the one
        // before the previous candidate.
        char* s = cursor - 2;
        while (s >= first && *s != '/') --s;
        char* prev = s + 1;
        if (static_cast<size_t>(cursor - 1 - prev) <= max_bytes) {
            cw.candidate_cursor = prev;
            return copy_out(cursor - 1);
        }
        cursor = prev;
    }
}

}  // namespace

char* get_candidate_within(const char* reading, int16_t mode, int max_bytes) {
    CandidateWalkerRecord& cw = CandidateWalker;
    if (max_bytes < 0) return nullptr;
    size_t limit = static_cast<size_t>(max_bytes);
    if (limit > dict_candidate_size - 1) limit = dict_candidate_size - 1;

    if (mode == first_candidate) {
        int32_t r = find_reading(reading);
        if (r == -1) return nullptr;
        cw.next_line_pos = read_dict_line_at(cw.candidate_line, r);
        cw.candidate_cursor = after_first_slash_or_end(cw.candidate_line);
        return take_forward(reading, limit);
    }
    if (!cw.candidate_cursor) return nullptr;
    if (mode == previous_candidate) return take_backward(limit);

    // following_candidate: past the "/" that ends the current candidate.
    char* end = strchr(cw.candidate_cursor, '/');
    if (end) {
        cw.candidate_cursor = end + 1;
    } else if (!next_reading_line(reading)) {
        return nullptr;
    }
    return take_forward(reading, limit);
}

char* get_candidate(const char* reading, int16_t mode) {
    return get_candidate_within(reading, mode, dict_candidate_size - 1);
}

void candidate_place(int max_bytes, int16_t* place, int16_t* count) {
    const CandidateWalkerRecord& cw = CandidateWalker;
    *place = 0;
    *count = 0;
    size_t limit = max_bytes < 0 ? 0 : static_cast<size_t>(max_bytes);
    if (limit > dict_candidate_size - 1) limit = dict_candidate_size - 1;
    const char* field = strchr(cw.candidate_line, '/');
    while (field) {
        ++field;
        const char* end = strchr(field, '/');
        if (!end) break;
        if (static_cast<size_t>(end - field) <= limit) {
            ++*count;
            if (field == cw.candidate_cursor) *place = *count;
        }
        field = end;
    }
}
