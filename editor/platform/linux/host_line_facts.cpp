// The host's line of the Linux front ends, from the editor's state: the
// flags main handed over, the document's name and form, the last save and
// message.
#include "platform/files/name_aliases.h"
#include "platform/linux/linux_frontends.h"
#include "platform/encoding/document_file.h"
#include "platform/screen/host_line.h"

#include <cstring>

namespace {

// The name in UTF-8: the editor takes names in its own bytes (Shift-JIS).
std::string name_in_utf8(const char* name) {
    std::string out;
    DocumentForm utf8_form;
    utf8_form.utf8 = true;
    ConversionFailure failure;
    if (!editor_to_file_form(reinterpret_cast<const uint8_t*>(name), std::strlen(name), utf8_form, &out, &failure))
        out = name;
    return out;
}

// The name shown for the document: its long name where the short one the
// editor knows stands for one, else that one in UTF-8.  Asked for at every
// key: kept while the editor's name stays (an alias, once made, stays for
// the run).
const std::string& shown_document_name(const char* base) {
    static bool known = false;
    static std::string last_base, last_shown;
    if (known && last_base == base) return last_shown;
    const std::string shown = shown_name(base);
    last_shown = shown != base ? shown : name_in_utf8(base);
    last_base = base;
    known = true;
    return last_shown;
}

// A flag the editor handed over, or its value at the editor's start.
bool flag(const uint16_t* f, bool at_start) { return f ? *f != 0 : at_start; }

}  // namespace

bool document_as_utf8(std::string* utf8, std::string* why) {
    const EditorStateSeen& seen = editor_state_seen();
    if (!seen.text || !*seen.text || !seen.text_length) {
        *why = "no document";
        return false;
    }
    const size_t n = *seen.text_length >= 2 ? *seen.text_length - 2u : 0;
    ConversionFailure failure;
    if (editor_to_file_form(*seen.text, n, new_document_form(EncodingChoice::utf8), utf8, &failure)) return true;
    *why = describe_failure(failure);
    return false;
}

std::string current_host_line(bool with_name, int columns, KeyNames keys, bool help_inline) {
    HostLineFacts f;
    if (with_name) {
        // A document with a long name shows it (a Linux name, UTF-8), not
        // the short one the editor knows it by.
        f.name = shown_document_name(document_base_name());
    }
    const EditorStateSeen& seen = editor_state_seen();
    f.form = document_form();
    f.modified = flag(seen.modified, false);
    f.saved = host_last_save(&f.saved_hour, &f.saved_minute);
    f.kana = flag(seen.kana_mode, true);
    f.learning = flag(seen.learning, false);
    f.message = host_current_message();
    f.keys = keys;
    f.help = help_screen_up();
    f.help_inline = help_inline;
    return format_host_line(f, columns);
}
