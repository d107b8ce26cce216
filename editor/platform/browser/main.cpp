// The page's entry point, run once the page has read the drives back from
// the browser's storage: drive c: gets its font and dictionary on the first
// start, and the document the page names (its ?doc=) goes to the editor,
// which runs in drive c:'s root folder.
#include "control/document_names.h"
#include "control/startup.h"
#include "platform/browser/browser_platform.h"
#include "platform/frontend.h"
#include "platform/files/dos_paths.h"
#include "platform/files/name_aliases.h"
#include "text/text_buffer.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {

// Room for a piece of text that a soft keyboard commits at once.
constexpr size_t page_type_ahead_room = 512;

}  // namespace

int main(int argc, char** argv) {
    keyboard_set_room(page_type_ahead_room);
    // Emscripten starts with a umask of 0777, under which every saved file
    // would be made without permissions: read-only to DOS, unreadable.
    umask(022);
    prepare_drive_c();
    if (chdir(dos_host_path("c:").c_str()) != 0) std::printf("mibr: drive c: cannot be opened\n");
    std::fflush(stdout);
    browser_finish(editor_main(argc, argv));
}

// Whether name is a document name the editor takes, for the page's upload.
extern "C" EMSCRIPTEN_KEEPALIVE int browser_valid_name(const char* name) {
    return valid_base_name(name) == 0 ? 1 : 0;
}

// Room for a file's name from the page (a Linux file name is at most 255
// bytes).
extern "C" EMSCRIPTEN_KEEPALIVE char* browser_name_buffer() {
    static char name[1024];
    return name;
}

// The short name for an uploaded file whose own name is no DOS name, made
// as the Linux host makes one: one that no document of drive c: has; ""
// when none is free.
extern "C" EMSCRIPTEN_KEEPALIVE const char* browser_short_name(const char* name) {
    static std::string made;
    made = free_short_name(dos_host_path("c:"), name);
    return made.c_str();
}

// Whether the document has changes not yet saved, so that the page can ask
// before it is left.
extern "C" EMSCRIPTEN_KEEPALIVE int browser_unsaved() { return EditorFlags.modified ? 1 : 0; }
