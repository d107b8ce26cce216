// The document block, the display-line table and the cursor's place in it.
#include "text/text_buffer.h"

#include "display/char_codes.h"

#include <cstring>

// Holds the document bytes, the display lines worked out from them, and the cursor's line, column,
// byte and pixel place. set_text_length closes the text and lays its lines out again; the cursor
// functions then walk from a line's start in that table, so the lines must be laid out before a
// cursor is placed on them.
TextBufferRecord TextBuffer;
LineTableRecord LineTable;
ViewStateRecord ViewState = {0, 0, 0, 0, 0, 0, 0, 1};
EditorFlagsRecord EditorFlags = {0, 1, 0};
LineClipboardRecord LineClipboard;

namespace {
constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;
constexpr uint8_t tab = 0x09;
}  // namespace

// p must be the start of a character: the test sees one byte and would also take a trail byte in
// the lead range for a lone lead.
uint16_t is_lone_lead(uint16_t p) {
    // Only the byte just before the closing CR can be a lead byte without a
    // partner: pairing it would swallow the closing CR.
    uint16_t len = TextBuffer.text_length;
    return len >= 3 && p == len - 3 && is_sjis_lead(TextBuffer.text[p]);
}

uint16_t char_bytes_at(uint16_t p) {
    if (is_sjis_lead(TextBuffer.text[p]) && !is_lone_lead(p)) return 2;
    return 1;
}

void layout_through(int16_t end) {
    LineTableRecord& t = LineTable;
    // Lines already laid are trusted, so changed text shows only after laid_through is lowered.
    if (end <= t.laid_through) return;
    int16_t i = t.laid_through;
    uint16_t p = t.line_start[i];
    while (i <= end) {
        t.line_start[i] = p;
        LaidLine laid = layout_line(p);
        p = laid.next;
        t.line_chars[i] = laid.count;
        t.laid_through = i;
        t.line_count = static_cast<int16_t>(i + 1);
        if (p >= TextBuffer.text_length) {
            // The extra count lets the cursor reach the closing CR.
            t.line_chars[i] = static_cast<uint8_t>(laid.count + 1);
            // The entry past the last line holds the text's end, so a line's end can be read as
            // the next line's start.
            t.line_start[i + 1] = p;
            t.line_chars[i + 1] = 0;
            return;
        }
        // With i at 1024 the entry written is 1025, the last of the table's 1026.
        if (i == max_line) {
            t.line_start[i + 1] = p;
            return;
        }
        ++i;
    }
}

// The n document bytes must already be in the block, with room for two more. The view returns to
// the top, but the cursor fields keep their old values.
void set_text_length(uint16_t n) {
    TextBuffer.text_length = static_cast<uint16_t>(n + 2);
    TextBuffer.text[n] = cr;
    TextBuffer.text[n + 1] = lf;
    LineTable.line_start[0] = 0;
    LineTable.laid_through = 0;
    ViewState.top_line = 0;
    layout_through(max_line);
}

void clear_text() { set_text_length(0); }

uint16_t count_chars(const char* s) {
    return count_chars_in(reinterpret_cast<const uint8_t*>(s), static_cast<uint16_t>(strlen(s)));
}

uint16_t count_chars_in(const uint8_t* b, uint16_t n) {
    uint16_t count = 0;
    uint16_t i = 0;
    while (i < n) {
        // A lead byte that ends the input counts as one character.
        if (is_sjis_lead(b[i]) && i + 1 < n) {
            i = static_cast<uint16_t>(i + 2);
        } else if (b[i] == cr && i + 1 < n && b[i + 1] == lf) {
            i = static_cast<uint16_t>(i + 2);
        } else {
            ++i;
        }
        ++count;
    }
    return count;
}

int16_t locate_cursor() {
    ViewStateRecord& v = ViewState;
    uint16_t p = LineTable.line_start[v.cursor_line];
    int16_t n = LineTable.line_chars[v.cursor_line];
    int16_t x = 0;
    int16_t i = 0;
    while (i < n) {
        uint8_t b = TextBuffer.text[p];
        if (b == cr) {
            // A line end stops the cursor even when the column asks for more.
            v.cursor_col = i;
            v.cursor_byte = p;
            return x;
        }
        if (i == v.cursor_col) {
            v.cursor_byte = p;
            return x;
        }
        if (b == tab) {
            // The same stops as layout_line's: from x = 45 the pen goes to (45 / 36 + 1) * 36 =
            // 72.
            x = static_cast<int16_t>((x / tab_width + 1) * tab_width);
        } else {
            x += full_advance;
        }
        p += char_bytes_at(p);
        ++i;
    }
    // Reached on a line that wrapped without a CR: the column is cut to the line's count, and the
    // byte is the next line's start.
    v.cursor_col = i;
    v.cursor_byte = p;
    return x;
}

void place_cursor() {
    ViewStateRecord& v = ViewState;
    v.cursor_y = static_cast<int16_t>((v.cursor_line - v.top_line) * line_height + text_top);
    v.cursor_x = locate_cursor();
}

void set_cursor(int16_t col, int16_t line) {
    ViewState.cursor_col = col;
    ViewState.cursor_line = line;
    place_cursor();
}

// Unlike locate_cursor, this changes no state and does not stop at a CR.
uint16_t cursor_offset() {
    uint16_t p = LineTable.line_start[ViewState.cursor_line];
    for (int16_t k = 0; k < ViewState.cursor_col && p < TextBuffer.text_length; ++k) {
        p += char_bytes_at(p);
    }
    return p;
}

void reset_text_state() {
    // The assignment below clears the whole record, so the block's pointer is carried across it.
    uint8_t* text = TextBuffer.text;
    TextBuffer = TextBufferRecord{};
    TextBuffer.text = text;
    LineTable = LineTableRecord{};
    ViewState = ViewStateRecord{0, 0, 0, 0, 0, 0, 0, 1};
    EditorFlags = EditorFlagsRecord{0, 1, 0};
    LineClipboard = LineClipboardRecord{};
}
