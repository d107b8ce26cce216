// The host's line: one line of UTF-8 outside the LCD picture, the same in
// every host (the terminal's row under the frame, the window's title, the
// page's line beside its status).  It tells what the palmtop's screen has
// no room for: the document's name and form, whether it is modified or
// when it was saved, the input mode and learning, and the host's last
// message (text left out of a paste, a key a composition ignored).  The
// editor draws none of it; each host reads the facts from the editor's
// state and sends the line only when it changed.
#pragma once

#include "platform/encoding/document_encoding.h"
#include "platform/screen/key_guide.h"

#include <cstdint>
#include <string>

constexpr int host_line_columns = 54;  // the width of the terminal's frame
constexpr int host_line_unlimited = 1 << 20;  // a title, a page: no width to keep to

struct HostLineFacts {
    std::string name;      // the document's name, UTF-8; empty before the editor took one
    DocumentForm form;
    bool modified = false;
    bool saved = false;    // saved in this run, at saved_hour:saved_minute
    int saved_hour = 0, saved_minute = 0;
    bool kana = true;
    bool learning = false;
    std::string message;   // the host's last message, UTF-8; empty for none
    KeyNames keys = KeyNames::none;  // the keys a newcomer needs, at the end while there is room
    bool help = false;         // the editor's help screen is up: its title takes the mode fields' place
    bool help_inline = false;  // and the help's rows in English follow on the line (a window's title)
};

// The line for these facts, at most columns wide: a long name is
// shortened with "…"; a message takes the place of the mode fields; the
// key names follow when the line has room for them.
std::string format_host_line(const HostLineFacts& facts, int columns = host_line_columns);

// The columns a terminal gives s at most: ASCII and half-width katakana
// one each, every other character two.
int text_columns(const std::string& utf8);

// The characters of s that fit into columns, with "…" at the end when some
// had to go.
std::string shortened_to_columns(const std::string& s, int columns);

// "Shift-JIS CR LF", "UTF-8 LF", "UTF-8 BOM CR LF" ...
std::string describe_document_form(const DocumentForm& form);

// ---- the host's messages ----------------------------------------------------
// The last message replaces the one before; the bell rings for each.
void host_message(const std::string& utf8, bool with_bell);
// count characters of typed or pasted text had no Shift-JIS form (first
// is the first of them).
void host_text_left_out(int count, uint32_t first);
// count characters at the end of a paste were left out: the document
// was full, or the editor asked a question.
void host_paste_cut(int count);
// The message now, empty for none.
const std::string& host_current_message();
// The host showed the line with the message; the next key of the user's
// own (host_key_typed) clears it.
void host_message_shown();
void host_key_typed();
// Whether the bell is to ring (once) now; asking clears it.
bool host_take_bell();

// The document was written to its own file now.
void host_document_saved();
// The time of the last such save in this run; false when there was none.
bool host_last_save(int* hour, int* minute);
