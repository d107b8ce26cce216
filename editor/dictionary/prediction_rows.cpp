// The rows of offered words: the words of a reading's first kana, the
// words after a committed one, and the recency list that learning keeps.
#include <cstring>

#include "dictionary/prediction.h"

PredictionRowRecord PredictionRow;

namespace {

// Below this many bytes between its ends a search reads line by line.
constexpr int32_t scan_span = 160;
// A reading group without a line of its best words is at most this long
// (jisyo.prd is built so); the scan stops there all the same.
constexpr int group_scan_limit = 64;
// Words learned lately that a row puts before the file's.
constexpr int recent_in_row = 2;

struct RecentList {
    PredictionWord words[prediction_recent_capacity];
    int count;
};
RecentList Recent;

char line[prediction_line_size];

// The first n bytes of s against key, shorter first: <0, 0 or >0.
int compare_key(const char* s, const char* key, size_t n) {
    size_t m = strlen(s);
    int c = memcmp(s, key, m < n ? m : n);
    if (c != 0) return c;
    return m < n ? -1 : 0;
}

// The offset of the first line in [lo, hi) whose first n bytes are not
// below key (hi when none); lo is where a line begins.  line holds it.
int32_t lower_bound(int32_t lo, int32_t hi, const char* key, size_t n) {
    int32_t a = lo, b = hi;
    while (b - a > scan_span) {
        int32_t mid = a + (b - a) / 2;
        int32_t s = read_prediction_line(line, mid, b);   // the tail of the line at mid
        if (s == -1 || s >= b) break;
        int32_t after = read_prediction_line(line, s, b);
        if (after == -1) break;
        if (compare_key(line, key, n) < 0)
            a = after;
        else
            b = s;
    }
    for (int32_t p = a; p < b;) {
        int32_t after = read_prediction_line(line, p, b);
        if (after == -1) return hi;
        if (compare_key(line, key, n) >= 0) return p;
        p = after;
    }
    line[0] = '\0';
    if (b < hi) read_prediction_line(line, b, hi);
    return b;
}

bool fits(const char* s, size_t n) { return n > 0 && n < prediction_word_size && !memchr(s, '/', n); }

bool offered(const char* word) {
    for (int i = 0; i < PredictionRow.count; ++i)
        if (strcmp(PredictionRow.offered[i].word, word) == 0) return true;
    return false;
}

void offer(const char* word, size_t wn, const char* reading, size_t rn) {
    PredictionRowRecord& row = PredictionRow;
    if (row.count >= prediction_row_capacity || !fits(word, wn) || !fits(reading, rn)) return;
    PredictionWord& w = row.offered[row.count];
    memcpy(w.word, word, wn);
    w.word[wn] = '\0';
    memcpy(w.reading, reading, rn);
    w.reading[rn] = '\0';
    if (offered(w.word)) return;
    ++row.count;
}

// "/word reading/word reading/", after the key and its TAB.
void offer_fields(const char* p, const char* skip) {
    while (*p == '/') {
        const char* w = p + 1;
        const char* sp = strchr(w, ' ');
        const char* end = strchr(w, '/');
        if (!sp || !end || sp > end) return;
        size_t wn = static_cast<size_t>(sp - w);
        if (!(skip && strlen(skip) == wn && memcmp(skip, w, wn) == 0))
            offer(w, wn, sp + 1, static_cast<size_t>(end - sp - 1));
        p = end;
    }
}

void start_row() {
    PredictionRow.count = 0;
    PredictionRow.shown = 0;
}

bool stretch_of(const char* prefix, int32_t& lo, int32_t& hi) {
    const PredictionFileRecord& f = PredictionFile;
    uint16_t key = static_cast<uint16_t>((static_cast<uint8_t>(prefix[0]) << 8) | static_cast<uint8_t>(prefix[1]));
    for (int i = 0; i + 1 < f.index_count; ++i) {
        if (f.keys[i] != key) continue;
        lo = f.offsets[i];
        hi = f.offsets[i + 1];
        return lo < hi;
    }
    return false;
}

// The best words of a group of lines "reading word rank", by rank (a
// letter, higher first) and then in file order.
void offer_group(int32_t pos, int32_t hi, const char* prefix, size_t n) {
    struct Best {
        char text[prediction_line_size];
        char rank;
    };
    static Best best[prediction_row_capacity];
    int kept = 0;
    for (int i = 0; i < group_scan_limit && pos < hi; ++i) {
        int32_t after = read_prediction_line(line, pos, hi);
        if (after == -1 || compare_key(line, prefix, n) != 0) break;
        pos = after;
        size_t m = strlen(line);
        if (m < 3 || line[m - 2] != ' ') continue;
        char rank = line[m - 1];
        int at = kept;
        while (at > 0 && best[at - 1].rank < rank) --at;
        if (at >= prediction_row_capacity) continue;
        int last = kept < prediction_row_capacity ? kept : prediction_row_capacity - 1;
        for (int j = last; j > at; --j) best[j] = best[j - 1];
        memcpy(best[at].text, line, m + 1);
        best[at].rank = rank;
        if (kept < prediction_row_capacity) ++kept;
    }
    for (int i = 0; i < kept; ++i) {
        const char* r = best[i].text;
        const char* sp = strchr(r, ' ');
        if (!sp) continue;
        const char* w = sp + 1;
        const char* sp2 = strchr(w, ' ');
        if (!sp2) continue;
        size_t wn = static_cast<size_t>(sp2 - w);
        // The kana as typed is no word to offer: Enter gives it.
        if (wn == n && memcmp(w, prefix, n) == 0) continue;
        offer(w, wn, r, static_cast<size_t>(sp - r));
    }
}

}  // namespace

void predict_words(const char* prefix) {
    start_row();
    const size_t n = strlen(prefix);
    if (n < 2 || !PredictionFile.file) return;
    int from_recent = 0;
    for (int i = 0; i < Recent.count && from_recent < recent_in_row; ++i) {
        const PredictionWord& w = Recent.words[i];
        if (strncmp(w.reading, prefix, n) != 0 || strcmp(w.word, prefix) == 0) continue;
        offer(w.word, strlen(w.word), w.reading, strlen(w.reading));
        ++from_recent;
    }
    int32_t lo, hi;
    if (!stretch_of(prefix, lo, hi)) return;
    int32_t pos = lower_bound(lo, hi, prefix, n);
    if (pos >= hi || compare_key(line, prefix, n) != 0) return;
    if (line[n] == '\t') {
        offer_fields(line + n + 1, prefix);
        return;
    }
    offer_group(pos, hi, prefix, n);
}

void predict_next(const char* word) {
    start_row();
    const PredictionFileRecord& f = PredictionFile;
    const size_t n = strlen(word);
    if (n == 0 || n >= prediction_word_size || !f.file) return;
    char key[prediction_word_size + 1];
    memcpy(key, word, n);
    key[n] = '\t';
    key[n + 1] = '\0';
    int32_t pos = lower_bound(f.next_start, f.next_end, key, n + 1);
    if (pos >= f.next_end || compare_key(line, key, n + 1) != 0) return;
    offer_fields(line + n + 1, nullptr);
}

void learn_recent(const char* word, const char* reading) {
    size_t wn = strlen(word), rn = strlen(reading);
    if (!fits(word, wn) || !fits(reading, rn)) return;
    int at = Recent.count < prediction_recent_capacity ? Recent.count : prediction_recent_capacity - 1;
    for (int i = 0; i < Recent.count; ++i) {
        if (strcmp(Recent.words[i].word, word) == 0 && strcmp(Recent.words[i].reading, reading) == 0) {
            at = i;
            break;
        }
    }
    if (at == Recent.count) ++Recent.count;
    memmove(&Recent.words[1], &Recent.words[0], sizeof(PredictionWord) * static_cast<size_t>(at));
    memcpy(Recent.words[0].word, word, wn + 1);
    memcpy(Recent.words[0].reading, reading, rn + 1);
}

void forget_recent() { Recent.count = 0; }

size_t recent_text(char* out) {
    size_t at = 0;
    for (int i = 0; i < Recent.count; ++i) {
        const PredictionWord& w = Recent.words[i];
        size_t wn = strlen(w.word), rn = strlen(w.reading);
        if (at + wn + rn + 2 > static_cast<size_t>(prediction_recent_text_size)) break;
        memcpy(out + at, w.word, wn);
        at += wn;
        out[at++] = ' ';
        memcpy(out + at, w.reading, rn);
        at += rn;
        out[at++] = '\n';
    }
    return at;
}

void recent_from_text(const char* text, size_t n) {
    // The latest comes first in the text: learned last.
    size_t end = n;
    while (end > 0) {
        size_t start = end - 1;
        while (start > 0 && text[start - 1] != '\n') --start;
        const char* line = text + start;
        size_t len = end - start;
        if (len > 0 && line[len - 1] == '\n') --len;
        const char* sp = static_cast<const char*>(memchr(line, ' ', len));
        if (sp) {
            char word[prediction_word_size], reading[prediction_word_size];
            size_t wn = static_cast<size_t>(sp - line), rn = len - wn - 1;
            if (wn < sizeof word && rn < sizeof reading) {
                memcpy(word, line, wn);
                word[wn] = '\0';
                memcpy(reading, sp + 1, rn);
                reading[rn] = '\0';
                learn_recent(word, reading);
            }
        }
        end = start;
    }
}

int text_cells(const uint8_t* s, size_t n) {
    int cells = 0;
    for (size_t i = 0; i < n; ++i, ++cells)
        if (((s[i] >= 0x81 && s[i] <= 0x9F) || (s[i] >= 0xE0 && s[i] <= 0xFC)) && i + 1 < n) ++i;
    return cells;
}

int16_t prediction_row_text(uint8_t* out, int cells) {
    PredictionRowRecord& row = PredictionRow;
    int used = 0;
    size_t at = 0;
    int16_t shown = 0;
    for (; shown < row.count; ++shown) {
        const char* w = row.offered[shown].word;
        size_t n = strlen(w);
        int c = 1 + text_cells(reinterpret_cast<const uint8_t*>(w), n);
        if (used + c > cells || at + 1 + n >= prediction_row_text_size) break;
        out[at++] = static_cast<uint8_t>('1' + shown);
        memcpy(out + at, w, n);
        at += n;
        used += c;
    }
    out[at] = '\0';
    row.shown = shown;
    return static_cast<int16_t>(at);
}
