// What the page reads as text: the LCD, decoded cell by cell with the
// font in use (for its live region, which a screen reader reads out), the
// document being edited as UTF-8 (for Copy text), by the conversion
// that writes UTF-8 documents, what its field and live regions say
// (the cursor's line, the composition, the candidate and its place), and
// the host's line beside the page's state.
#include "control/document_names.h"
#include "kana/kana_input.h"
#include "platform/browser/browser_platform.h"
#include "platform/encoding/cp932_codes.h"
#include "platform/encoding/document_encoding.h"
#include "platform/encoding/document_file.h"
#include "platform/screen/host_line.h"
#include "platform/screen/editor_font_glyphs.h"
#include "platform/machine/lcd_controller.h"
#include "platform/frontend.h"
#include "platform/screen/status_row_focus.h"
#include "platform/encoding/utf8.h"
#include "text/text_buffer.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

LcdGlyphs glyphs;
bool glyphs_read = false;
std::string text_out;

// The font the editor draws with, read once it is there (the first
// start fetches it).
bool read_glyphs() {
    if (!glyphs_read) glyphs_read = lcd_glyphs_from_editor_font(glyphs);
    return glyphs_read;
}

// Shift-JIS bytes [p, end) as UTF-8, a code with no character as U+FFFD;
// stops at a CR.  Returns the characters converted.
int append_shift_jis(std::string& out, const uint8_t* p, const uint8_t* end) {
    int chars = 0;
    while (p < end && *p != '\r') {
        uint16_t code = *p++;
        if (cp932_lead(static_cast<uint8_t>(code)) && p < end) code = static_cast<uint16_t>(code << 8 | *p++);
        int32_t u = cp932_to_unicode(code);
        append_utf8(out, u < 0 ? 0xFFFD : static_cast<uint32_t>(u));
        ++chars;
    }
    return chars;
}

}  // namespace

extern "C" {

// What the page's field and live regions say, as lines:
//   "shows waits place count column keys line" (shows: what the status row
//   holds, 0 nothing, 1 a message, 2 a composition, 3 a candidate, 4 the
//   words prediction offers after a commit; waits: 1 when the editor waits
//   for an answer; a candidate's place and count, or the number of words
//   offered; the cursor's column on its line, in characters; the keys read
//   so far; the number of the display line the cursor is on);
//   the kana being composed;
//   the display line the cursor is on, without its line end.
EMSCRIPTEN_KEEPALIVE const char* browser_speech_text() {
    text_out.clear();
    const ViewStateRecord& v = ViewState;
    text_out += std::to_string(StatusRowUse.shows) + " " + (keyboard_waits_for_answer() ? "1 " : "0 ") +
                std::to_string(StatusRowUse.candidate_place) + " " + std::to_string(StatusRowUse.candidate_count) +
                " " + std::to_string(v.cursor_col) + " " + std::to_string(keyboard_keys_read()) + " " +
                std::to_string(v.cursor_line) + "\n";
    const KanaInputLineRecord& k = KanaInputLine;
    size_t kana = std::min<size_t>(k.kana_bytes, kana_text_size - 1);
    const uint8_t* kt = reinterpret_cast<const uint8_t*>(k.kana_text);
    append_shift_jis(text_out, kt, kt + std::min(kana, std::strlen(k.kana_text)));
    text_out += '\n';
    if (TextBuffer.text && v.cursor_line >= 0 && v.cursor_line < line_table_entries) {
        uint16_t start = LineTable.line_start[v.cursor_line];
        if (start < TextBuffer.text_length) {
            LaidLine line = layout_line(start);
            append_shift_jis(text_out, TextBuffer.text + start, TextBuffer.text + line.next);
        }
    }
    return text_out.c_str();
}

// The LCD as text: its seven rows (six of the document, then the status
// row), each without trailing blanks and ending in "\n", then one line
// "row column" of the cursor bar ("-1 -1" when none shows).  Empty when
// the font cannot be read.
EMSCRIPTEN_KEEPALIVE const char* browser_lcd_text() {
    text_out.clear();
    if (!read_glyphs()) return text_out.c_str();
    LcdText text;
    lcd_text_read(glyphs, lcd_memory(), text);
    for (int r = 0; r < lcd_text_rows; ++r) {
        int end = lcd_text_cols;
        while (end > 0 && text.cells[r][end - 1] == lcd_text_blank) --end;
        for (int c = 0; c < end; ++c) append_utf8(text_out, text.cells[r][c]);
        text_out += '\n';
    }
    text_out += std::to_string(text.cursor_row) + " " + std::to_string(text.cursor_col);
    return text_out.c_str();
}

// The document being edited, as a UTF-8 file with LF line ends holds it,
// after a "+"; when a code has no Unicode form, "!" and the reason.
EMSCRIPTEN_KEEPALIVE const char* browser_document_utf8() {
    size_t n = TextBuffer.text && TextBuffer.text_length >= 2 ? TextBuffer.text_length - 2u : 0;
    std::string utf8;
    ConversionFailure failure;
    if (editor_to_file_form(TextBuffer.text, n, new_document_form(EncodingChoice::utf8), &utf8, &failure))
        text_out = "+" + utf8;
    else
        text_out = "!" + describe_failure(failure);
    return text_out.c_str();
}

// What a screen reader is told of the host's line when it changes, as
// "modified saved hour minute kana learning" (each 0 or 1 but the time),
// then a line with the host's message (UTF-8), empty for none.
EMSCRIPTEN_KEEPALIVE const char* browser_host_facts() {
    int hour = 0, minute = 0;
    const bool saved = host_last_save(&hour, &minute);
    text_out = std::to_string(EditorFlags.modified != 0) + " " + std::to_string(saved) + " " +
               std::to_string(hour) + " " + std::to_string(minute) + " " + std::to_string(EditorFlags.kana_mode != 0) +
               " " + std::to_string(EditorFlags.learning != 0) + "\n" + host_current_message();
    return text_out.c_str();
}

// The host's line for the editor's state now (UTF-8): the name, form,
// modified or saved, input mode, learning, or the host's last message, and
// the key names; while the help is up, the help in English.
EMSCRIPTEN_KEEPALIVE const char* browser_host_line() {
    HostLineFacts f;
    const char* name = DocumentNames.base_name;
    DocumentForm utf8_form = new_document_form(EncodingChoice::utf8);
    utf8_form.lf_line_ends = false;
    ConversionFailure failure;
    if (!editor_to_file_form(reinterpret_cast<const uint8_t*>(name), std::strlen(name), utf8_form, &f.name, &failure))
        f.name = name;
    f.form = document_form();
    f.modified = EditorFlags.modified != 0;
    f.saved = host_last_save(&f.saved_hour, &f.saved_minute);
    f.kana = EditorFlags.kana_mode != 0;
    f.learning = EditorFlags.learning != 0;
    f.message = host_current_message();
    f.keys = KeyNames::function_keys;
    f.help = help_screen_up();
    f.help_inline = true;
    host_message_shown();
    // The page has room for the whole line: it keeps one spelling, in
    // words, however long the name.
    text_out = format_host_line(f, host_line_unlimited);
    return text_out.c_str();
}

}  // extern "C"
