// Insertion, deletion, line copy, cut and paste, with the re-layout pass
// that lays out and draws only what the change moved.
#include "text/editing.h"

#include <cstring>

#include "control/status.h"
#include "display/frame_buffer.h"
#include "display/text_rows.h"
#include "text/cursor.h"
#include "text/line_drawing.h"
#include "text/text_buffer.h"

namespace {
constexpr uint8_t cr = 0x0D;
constexpr uint8_t lf = 0x0A;
constexpr uint8_t tab = 0x09;

struct PassEnd {
    bool at_text_end;   // stopped because the end of the text was reached
    int16_t line;       // one past the last line the pass laid out
};

// d bytes were inserted (d > 0) or deleted (d < 0) at the cursor.  Lays the
// lines from the cursor's on out again until one starts where its old start,
// moved by d, says; draws those inside the window unless the cursor is at
// column 0 (the caller then redraws with redraw_window).  The pass ends at
// the bottom of the window: the lines below it are laid out afresh when a
// move or the view reaches them, so what a key costs does not grow with the
// text that follows it.
PassEnd relayout_after_change(int32_t d) {
    LineTableRecord& t = LineTable;
    const ViewStateRecord& v = ViewState;
    int16_t i = v.cursor_line;
    uint16_t p = t.line_start[i];
    // Entries past the laid-out lines are left from an older text and cannot
    // tell where a line used to start.
    const int16_t known = t.laid_through;
    PassEnd result = {false, i};
    for (;;) {
        if (p >= TextBuffer.text_length) {
            result = {true, i};
            break;
        }
        if (i <= known && static_cast<int32_t>(t.line_start[i]) + d == static_cast<int32_t>(p)) {
            result = {false, i};
            break;
        }
        uint16_t q = p;
        t.line_start[i] = p;
        LaidLine laid = layout_line(p);
        p = laid.next;
        t.line_chars[i] = laid.count;
        if (i < v.top_line + text_rows && v.cursor_col != 0) {
            draw_text_span(q, p, static_cast<int16_t>(i - v.top_line), cursor_mode);
        }
        ++i;
        if (i > max_line || i >= v.top_line + text_rows) {
            result = {false, i};
            break;
        }
    }
    t.laid_through = v.top_line > 0 ? static_cast<int16_t>(v.top_line - 1) : 0;
    layout_through(static_cast<int16_t>(v.top_line + text_rows + 1));
    return result;
}

// A display line that ended because a TAB did not fit can take more
// characters once the TAB moves or goes (a change at column 0 of the line
// after it): the cursor's line then no longer starts at the cursor's byte,
// or no longer exists.
bool cursor_line_absorbed(uint16_t at) {
    const ViewStateRecord& v = ViewState;
    if (v.cursor_col != 0 || v.cursor_line == 0) return false;
    return v.cursor_line >= LineTable.line_count || LineTable.line_start[v.cursor_line] != at;
}

// Moves the cursor with its byte to the line above that took it, so that it
// stays on the character after the change and never past the closing CR.
void follow_absorbed_cursor(uint16_t at) {
    ViewStateRecord& v = ViewState;
    if (!cursor_line_absorbed(at)) return;
    v.cursor_line = static_cast<int16_t>(v.cursor_line - 1);
    int16_t col = 0;
    for (uint16_t p = LineTable.line_start[v.cursor_line]; p < at; p += char_bytes_at(p)) ++col;
    v.cursor_col = col;
}

// Characters from offset start up to offset target.
int16_t chars_between(uint16_t start, uint16_t target) {
    int16_t col = 0;
    for (uint16_t p = start; p < target; p = static_cast<uint16_t>(p + char_bytes_at(p))) ++col;
    return col;
}

// Puts the cursor on byte target, which lies on its line or below: on the
// display line that holds it, the later one when target begins a line, as
// a move onto that byte puts it.  The cursor goes down line by line,
// scrolling the window as it leaves the bottom row: an insertion can end
// two lines down (a line end typed after the last character of a full line
// forms a display line of its own).  Each step down is given the column
// the cursor ends with, so that a bar drawn on the way is drawn where the
// last one is, or erased by the next step.
void cursor_down_to(uint16_t target) {
    ViewStateRecord& v = ViewState;
    for (;;) {
        layout_through(static_cast<int16_t>(v.cursor_line + 1));
        if (v.cursor_line >= LineTable.line_count - 1) break;
        const uint16_t next = LineTable.line_start[v.cursor_line + 1];
        if (next > target) break;
        v.cursor_col = chars_between(next, target);
        cursor_down();
    }
    v.cursor_col = chars_between(LineTable.line_start[v.cursor_line], target);
}

// Whether inserting n bytes at the cursor's byte at (already in the text)
// puts the end of the inserted text, where the cursor goes, past the last
// display line the table holds.  Only a change that moves the line starts
// all the way to that line can; it is found as the re-layout pass finds how
// far a change reaches, without writing the table.
bool needs_line_past_cap(uint16_t at, uint16_t n) {
    const LineTableRecord& t = LineTable;
    // From the line above the cursor's: when it ended at a TAB that did not
    // fit, it can take some of the inserted text.
    int16_t i = ViewState.cursor_line > 0 ? static_cast<int16_t>(ViewState.cursor_line - 1) : 0;
    uint16_t p = t.line_start[i];
    const uint32_t end = static_cast<uint32_t>(at) + n;
    while (i <= max_line) {
        if (p >= TextBuffer.text_length) return false;   // the text ends on a held line
        if (p > end) return false;   // the inserted text ends on a line above, held
        if (i <= t.laid_through && t.line_start[i] + n == p) return false;   // old layout holds
        p = layout_line(p).next;
        ++i;
    }
    // p is where the text past the last held line starts.  The cursor cannot
    // stand there either: it would have to go down a line that is not held.
    return end >= p;
}
}  // namespace

// Whether the character just before offset at (the cursor) is a lone lead
// byte: the last byte of a document cut inside a double-byte character.
static bool follows_lone_lead(uint16_t at) {
    if (at == 0 || !is_lone_lead(static_cast<uint16_t>(at - 1))) return false;
    uint16_t p = LineTable.line_start[ViewState.cursor_line];
    uint16_t last = p;
    while (p < at) {
        last = p;
        p = static_cast<uint16_t>(p + char_bytes_at(p));
    }
    return last == at - 1;
}

void insert_text(const char* s) {
    insert_bytes(reinterpret_cast<const uint8_t*>(s), strlen(s));
}

void insert_bytes(const uint8_t* s, size_t n) {
    TextBufferRecord& b = TextBuffer;
    ViewStateRecord& v = ViewState;
    // Wide arithmetic: the sum cannot wrap whatever the string's length.
    if (n > text_limit || static_cast<size_t>(b.text_length - 2) + n > text_limit) {
        limit_message();
        return;
    }
    uint16_t at = v.cursor_byte;
    // Text typed after a lone lead byte gives it a partner, as Shift-JIS
    // does: the cell left of the cursor then shows another character, which
    // the drawing from the cursor would leave half blanked.
    const bool pairs_lone_lead = follows_lone_lead(at);
    memmove(b.text + at + n, b.text + at, b.text_length - at);
    memcpy(b.text + at, s, n);
    b.text_length = static_cast<uint16_t>(b.text_length + n);
    // The table holds lines 0 to max_line: text typed past the last of them
    // could not be shown, nor the cursor put after it.  Text that was
    // already there may be pushed past it, and is kept, unshown.
    if (needs_line_past_cap(at, static_cast<uint16_t>(n))) {
        memmove(b.text + at, b.text + at + n, b.text_length - at - n);
        b.text_length = static_cast<uint16_t>(b.text_length - n);
        limit_message();
        return;
    }
    hide_cursor();
    EditorFlags.modified = 1;

    relayout_after_change(static_cast<int32_t>(n));
    if (pairs_lone_lead && v.cursor_col != 0) redraw_window(redraw_from_cursor);

    if (v.cursor_col == 0) {
        if (v.cursor_line == v.top_line) {
            if (v.top_line > 0) v.top_line = static_cast<int16_t>(v.top_line - 1);
            redraw_window(redraw_all);
        } else if (cursor_line_absorbed(at)) {
            redraw_window(redraw_from_above);   // the line above took the text
        } else {
            redraw_window(redraw_from_cursor);
        }
        follow_absorbed_cursor(at);
    }
    cursor_down_to(static_cast<uint16_t>(at + n));
    show_cursor();
}

void delete_chars(int16_t count) {
    TextBufferRecord& b = TextBuffer;
    ViewStateRecord& v = ViewState;
    const uint16_t closing = static_cast<uint16_t>(b.text_length - 2);
    uint16_t at = v.cursor_byte;
    uint16_t p = at;
    bool tab_deleted = false;
    for (int16_t k = 0; k < count; ++k) {
        if (p >= closing) return;   // would reach into the closing CR LF
        if (b.text[p] == tab) tab_deleted = true;
        if (b.text[p] == cr && b.text[p + 1] == lf) {
            p += 2;
        } else {
            p += char_bytes_at(p);
        }
    }
    if (p > closing) return;
    hide_cursor();
    uint16_t j = static_cast<uint16_t>(p - at);
    memmove(b.text + at, b.text + p, b.text_length - p);
    b.text_length = static_cast<uint16_t>(b.text_length - j);
    EditorFlags.modified = 1;

    PassEnd pass = relayout_after_change(-static_cast<int32_t>(j));

    if (v.cursor_col == 0) {
        if (v.cursor_line == v.top_line) {
            if (v.top_line > 0) v.top_line = static_cast<int16_t>(v.top_line - 1);
            redraw_window(redraw_all);
        } else if (tab_deleted) {
            redraw_window(redraw_from_above);
        } else {
            redraw_window(redraw_from_cursor);
        }
    }
    // The row under the new last line may still show the line that moved up.
    if (pass.at_text_end && pass.line < v.top_line + text_rows) {
        clear_text_row(static_cast<int16_t>(pass.line - v.top_line));
    }
    follow_absorbed_cursor(at);
    // The character after the span may begin the next display line (a TAB
    // that does not fit): the cursor goes there, as a move onto it does.
    cursor_down_to(at);
    show_cursor();
}

void clip_line(int16_t copy_only) {
    TextBufferRecord& b = TextBuffer;
    LineClipboardRecord& c = LineClipboard;
    line_end();
    cursor_right();
    uint16_t span_end = cursor_offset();
    cursor_left();
    line_home();
    uint16_t span_start = cursor_offset();
    uint16_t length = static_cast<uint16_t>(span_end - span_start);
    // A display line holds at most 52 bytes; anything else means the table
    // is out of step with the text, and nothing is copied or cut.
    if (span_end < span_start || length >= clip_capacity) return;
    c.clip_length = length;
    memcpy(c.clip_bytes, b.text + span_start, length);
    c.clip_bytes[length] = 0;
    if (copy_only == 1 || length == 0) return;
    memmove(b.text + span_start, b.text + span_end, b.text_length - span_end);
    b.text_length = static_cast<uint16_t>(b.text_length - length);
    EditorFlags.modified = 1;
    // Laid out again from the line above the window: like the cursor's line,
    // it can take what followed the cut when it ended at a TAB that did not
    // fit.
    ViewStateRecord& v = ViewState;
    LineTable.laid_through = v.top_line > 0 ? static_cast<int16_t>(v.top_line - 1) : 0;
    layout_through(static_cast<int16_t>(v.top_line + text_rows + 1));
    follow_absorbed_cursor(span_start);
    if (v.cursor_line < v.top_line) {
        v.top_line = v.cursor_line;
        redraw_window(redraw_all);
        return;
    }
    redraw_window(redraw_from_cursor);
}

void paste_line() {
    if (LineClipboard.clip_length == 0) return;
    line_home();
    // The clipboard's length, not its NUL, says what was copied: a line
    // holding a NUL byte comes back whole.
    insert_bytes(LineClipboard.clip_bytes, LineClipboard.clip_length);
}
