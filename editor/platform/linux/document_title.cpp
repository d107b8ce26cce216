// The document's name in the title of the window, so that the desktop's
// task list tells one mibr from another.
#include "platform/linux/frontend.h"

namespace {

// The editor's own copy: empty until its start-up took the argument.
const char* document_name = nullptr;

}  // namespace

void name_document(const char* base_name) { document_name = base_name; }

std::string document_title() {
    if (!document_name || !*document_name) return "mibr";
    return std::string(document_name) + " \xE2\x80\x94 mibr";  // U+2014 EM DASH in UTF-8
}
