// The page's entry point, run once the page has read the drives back from
// the browser's storage: drive c: gets its font and dictionary on the first
// start, and the document the page names (its ?doc=) goes to the editor,
// which runs in drive c:'s root folder.
#include "control/document_names.h"
#include "control/startup.h"
#include "platform/browser/browser_platform.h"
#include "platform/shared/shared_platform.h"
#include "text/text_buffer.h"

#include <emscripten.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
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

// Whether the document has changes not yet saved, so that the page can ask
// before it is left.
extern "C" EMSCRIPTEN_KEEPALIVE int browser_unsaved() { return EditorFlags.modified ? 1 : 0; }
