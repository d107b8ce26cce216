// Prediction: rows of whole words offered from the first kana of a
// composition and right after a commit, read from jisyo.prd beside the
// dictionary through a small window.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int prediction_row_capacity = 4;     // words offered at once
constexpr int prediction_word_size = 25;       // a word or reading: 24 bytes and a NUL
constexpr int prediction_line_size = 256;      // a line of jisyo.prd with its LF and NUL
constexpr int prediction_window_bytes = 4096;  // the static window onto jisyo.prd
constexpr int prediction_index_capacity = 100;
constexpr int prediction_recent_capacity = 64; // the recency list learning keeps

struct PredictionWord {
    char word[prediction_word_size];
    char reading[prediction_word_size];
};

// The row last looked up; shown counts the words drawn with their digits
// (0 when no row is up, so that a digit typed is a digit).
struct PredictionRowRecord {
    PredictionWord offered[prediction_row_capacity];
    int16_t count;
    int16_t shown;
};
extern PredictionRowRecord PredictionRow;

// jisyo.prd: an 8-byte mark, the index records' count and the next-word
// section, then 6-byte records as in jisyo.idx (a first kana and where its
// stretch of word lines begins; the last one only ends the stretch before
// it), the word lines, the next-word lines.
struct PredictionFileRecord {
    FILE* file;
    uint16_t index_count;
    uint16_t keys[prediction_index_capacity];
    int32_t offsets[prediction_index_capacity];
    int32_t next_start;
    int32_t next_end;
    int32_t window_start;
    int32_t window_end;
    int32_t file_end;
    uint32_t lines_read;   // lines read out of the window, for the benchmarks
};
extern PredictionFileRecord PredictionFile;

// What opening jisyo.prd found.
constexpr int16_t prediction_file_ok = 0;
constexpr int16_t prediction_file_missing = -1;
constexpr int16_t prediction_file_damaged = -2;

// Opens jisyo.prd from c:, a: or d: (\dic) and checks its layout.
int16_t open_prediction_file();

// Fills PredictionRow with the likeliest words whose reading begins with
// prefix (hiragana, Shift-JIS), words learned lately first; count 0 when
// none.
void predict_words(const char* prefix);
// Fills PredictionRow with the likeliest words after the word committed.
void predict_next(const char* word);
// A committed word and its reading move to the front of the recency list.
void learn_recent(const char* word, const char* reading);
// Empties the recency list.
void forget_recent();
// The recency list as lines "word reading", the latest first, into out
// (prediction_recent_text_size bytes); the bytes written.  And read back
// from such text (lines that do not fit are passed over).
constexpr int prediction_recent_text_size = prediction_recent_capacity * 2 * prediction_word_size;
size_t recent_text(char* out);
void recent_from_text(const char* text, size_t n);

// Reads the line at pos of jisyo.prd into out (prediction_line_size bytes,
// LF dropped, NUL-ended); the offset after it, or -1 past end.
int32_t read_prediction_line(char* out, int32_t pos, int32_t end);

// The words of PredictionRow, each after its digit (1 ...), as many as fit
// in cells cells, into out (prediction_row_text_size bytes); their number
// becomes PredictionRow.shown.  The bytes written, NUL-ended.
constexpr int prediction_row_text_size = 2 * 26 + 1;
int16_t prediction_row_text(uint8_t* out, int cells);
// Cells of Shift-JIS text as the row drawers lay it (no TAB, no CR).
int text_cells(const uint8_t* s, size_t n);
