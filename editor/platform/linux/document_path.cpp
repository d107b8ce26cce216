// The document named by a Linux path.  The editor takes DOS names, so a
// path with folders (~/notes/memo.txt, ../MEMO.TXT) is opened from its
// folder under its base name, and a new document is saved there.  Whether a
// name is one the editor takes is the editor's own check: a base name it
// would refuse is handed on whole, so that its message shows what was
// typed, and a line on standard error then says what names it takes.
#include "platform/linux/host_start.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/document_names.h"
#include "text/text_buffer.h"

namespace {

// The host's own variables that name files.  Relative ones are made
// absolute before the folder changes, so that they keep naming the same
// files.
constexpr const char* path_variables[] = {"MIBR_ROOT", "XDG_DATA_HOME", "MIBR_KEYS", "MIBR_SCREEN",
                                          "MIBR_TRACE"};

const char* given = nullptr;  // the argument as typed

void make_paths_absolute(const std::string& from) {
    for (const char* name : path_variables) {
        const char* value = std::getenv(name);
        if (value && *value && *value != '/') setenv(name, (from + "/" + value).c_str(), 1);
    }
}

// The editor fills the document's names once it took the argument, right
// after it took its text block: an end between the two is a refused name.
void explain_refused_name() {
    if (!given || TextBuffer.text == nullptr || DocumentNames.arg_name[0] != '\0') return;
    std::fflush(stdout);
    if (valid_base_name(given) == 0)
        std::fprintf(stderr, "mibr: a document's DOS path is at most %d characters\n",
                     arg_name_size - 1);
    else
        std::fputs("mibr: document names are DOS 8.3 names: up to 8 characters, a dot, up to 3\n", stderr);
}

}  // namespace

int open_document_path(int argc, char** argv) {
    if (argc < 2) return 0;
    char* arg = argv[1];
    given = arg;
    std::atexit(explain_refused_name);
    // A DOS path (c:\docs\memo.txt, a:memo.txt) is the editor's.
    if (std::strpbrk(arg, "\\:") != nullptr) return 0;
    char* slash = std::strrchr(arg, '/');
    if (slash == nullptr) return 0;
    char* base = slash + 1;
    if (valid_base_name(base) != 0) return 0;

    std::string folder(arg, static_cast<size_t>(slash - arg));
    if (folder.empty()) folder = "/";
    char here[4096];
    if (getcwd(here, sizeof here) != nullptr) make_paths_absolute(here);
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "mibr: cannot open %s: its folder %s: %s\n", arg, folder.c_str(),
                     std::strerror(errno));
        return 1;
    }
    argv[1] = base;
    return 0;
}
