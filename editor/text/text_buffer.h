// The document, its display lines, the view over them, the editor flags,
// the line clipboard and the geometry of the text window.
#pragma once

#include <cstdint>

// ScreenGeometry
constexpr int16_t text_top = 0;
constexpr int16_t full_advance = 9;
constexpr int16_t half_advance = 9;
constexpr int16_t line_height = 9;
constexpr int16_t text_rows = 6;
constexpr int16_t left_margin = 3;
constexpr int16_t text_width = 234;
constexpr int16_t right_edge = 239;
constexpr int16_t tab_width = 36;

constexpr uint16_t text_capacity = 16384;
constexpr uint16_t text_limit = 16000;       // document bytes, closing CR LF not counted
constexpr int16_t max_line = 1024;
constexpr int16_t line_table_entries = 1026;
constexpr int16_t clip_capacity = 64;

struct TextBufferRecord {
    uint8_t* text;          // text_capacity bytes, taken by alloc_text
    uint16_t text_length;   // closing CR LF included
};

struct LineTableRecord {
    uint16_t line_start[line_table_entries];
    uint8_t line_chars[line_table_entries];
    int16_t line_count;
    int16_t laid_through;
};

struct ViewStateRecord {
    int16_t top_line;
    int16_t cursor_line;
    int16_t cursor_col;
    uint16_t cursor_byte;
    int16_t cursor_x;
    int16_t cursor_y;
    uint16_t cursor_shown;
    int16_t cursor_depth;   // 1 at start
};

struct EditorFlagsRecord {
    uint16_t modified;
    uint16_t kana_mode;     // 1 at start
    uint16_t learning;
};

struct LineClipboardRecord {
    uint8_t clip_bytes[clip_capacity];
    uint16_t clip_length;
};

extern TextBufferRecord TextBuffer;
extern LineTableRecord LineTable;
extern ViewStateRecord ViewState;
extern EditorFlagsRecord EditorFlags;
extern LineClipboardRecord LineClipboard;

struct LaidLine {
    uint16_t next;    // where the next display line starts
    uint8_t count;    // characters on this one
};

LaidLine layout_line(uint16_t start);
void layout_through(int16_t end);
void set_text_length(uint16_t n);
void clear_text();
uint16_t count_chars(const char* s);
// The same over n bytes, NUL bytes counted as characters.
uint16_t count_chars_in(const uint8_t* s, uint16_t n);
int16_t locate_cursor();
void place_cursor();
void set_cursor(int16_t col, int16_t line);
uint16_t cursor_offset();

// Bytes of the character that starts at offset p of the text: 2 for a lead
// byte and its partner, 1 otherwise.  A lead byte standing just before the
// closing CR has no partner and counts as a single byte, so the closing CR LF
// always ends the last display line.
uint16_t char_bytes_at(uint16_t p);
// 1 when offset p holds such a lone lead byte.
uint16_t is_lone_lead(uint16_t p);

// Puts every record of this file back to its start state (text block kept).
void reset_text_state();
