// The document's name in the title of the window, so that the desktop's
// task list tells one mibr from another.
#include "platform/files/name_aliases.h"
#include "platform/linux/linux_frontends.h"

#include <langinfo.h>

#include <clocale>
#include <cstring>

namespace {

// The editor's own copy: empty until its start-up took the argument.
const char* document_name = nullptr;
// The character locale before begin_utf8_characters; "" when not switched.
std::string characters_before;

}  // namespace

void name_document(const char* base_name) { document_name = base_name; }

const char* document_base_name() { return document_name ? document_name : ""; }

std::string document_title() {
    if (!document_name || !*document_name) return "mibr";
    bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    // The name of the file, not the short name the editor may know it by.
    return shown_name(document_name) + (utf8 ? " \xE2\x80\x94 " : " - ") + "mibr";  // U+2014 EM DASH
}

void begin_utf8_characters() {
    if (!characters_before.empty()) return;
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    std::string before = now ? now : "C";
    if (std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr) characters_before = before;
}

void end_utf8_characters() {
    if (characters_before.empty()) return;
    std::setlocale(LC_CTYPE, characters_before.c_str());
    characters_before.clear();
}
