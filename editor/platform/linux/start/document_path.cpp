// The document named by a Linux path.  The editor takes DOS names, so a
// path with folders (~/notes/memo.txt, ../MEMO.TXT) is opened from its
// folder under its base name, and a new document is saved there.  A base
// name that is no DOS name (shopping-list.txt, 日記.txt) gets a short name,
// made as VFAT makes one (SHOPPI~1.TXT), which the editor takes and every
// file operation leads back to the long-named file.  A DOS path (with a
// drive or a backslash) is the editor's own; a name it refuses is handed on
// whole, so that its message shows what was typed, and a line on standard
// error then says what names it takes.
#include "platform/linux/start/host_start.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "control/document_names.h"
#include "platform/encoding/document_file.h"
#include "platform/files/name_aliases.h"
#include "text/text_buffer.h"

namespace {

// The host's own variables that name files.  Relative ones are made
// absolute before the folder changes, so that they keep naming the same
// files.  (A relative XDG_DATA_HOME is no base folder at all: it is
// ignored, not resolved.)
constexpr const char* path_variables[] = {"MIBR_ROOT", "MIBR_KEYS", "MIBR_SCREEN", "MIBR_TRACE"};

const char* given = nullptr;  // the argument as typed
std::string short_name;       // the alias the editor got, "" when none
std::string long_name;        // the base name it stands for
bool long_name_no_file = false;  // the long name is a folder, FIFO or device

void make_paths_absolute(const std::string& from) {
    for (const char* name : path_variables) {
        const char* value = std::getenv(name);
        if (value && *value && *value != '/') setenv(name, (from + "/" + value).c_str(), 1);
    }
}

// c:\docs\memo.txt, a:memo.txt, docs\memo.txt: a drive or a backslash.
bool is_dos_path(const char* arg) {
    bool drive = ((arg[0] >= 'a' && arg[0] <= 'z') || (arg[0] >= 'A' && arg[0] <= 'Z')) && arg[1] == ':';
    return drive || std::strchr(arg, '\\') != nullptr;
}

// What the last part of a Linux path names when it is no file name.
bool names_a_folder(const char* base) {
    return *base == '\0' || std::strcmp(base, ".") == 0 || std::strcmp(base, "..") == 0;
}

// 29267 as "29,267".
std::string with_thousands(size_t n) {
    std::string digits = std::to_string(n);
    for (size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
    return digits;
}

// After the editor's "File Too Large !": how large the document is.
void explain_too_large() {
    bool editor_form = false;
    size_t bytes = too_large_document_bytes(&editor_form);
    if (bytes == 0) return;
    std::string name = shown_name(DocumentNames.base_name);
    if (editor_form)
        std::fprintf(stderr, "mibr: %s is %s bytes as Shift-JIS with CR LF; a document holds at most %s\n",
                     name.c_str(), with_thousands(bytes).c_str(), with_thousands(text_limit).c_str());
    else
        std::fprintf(stderr, "mibr: %s is %s bytes; a document holds at most %s as Shift-JIS with CR LF\n",
                     name.c_str(), with_thousands(bytes).c_str(), with_thousands(text_limit).c_str());
}

// The editor fills the document's names once it took the argument, right
// after it took its text block: an end between the two is a refused name
// (or, with no argument, the usage).  An end before it had resolved the
// document, with a short name, is the editor's "Illegal filename" with
// that short name in it: the line after it says what it stands for.
void explain_start_refusal() {
    if (TextBuffer.text == nullptr) return;
    std::fflush(stdout);
    if (DocumentNames.arg_name[0] != '\0') {
        if (long_name_no_file && DocumentNames.save_name[0] == '\0')
            std::fprintf(stderr, "mibr: %s stands for %s\n", short_name.c_str(), long_name.c_str());
        explain_too_large();
        return;
    }
    if (!given)
        std::fputs("Try 'mibr --help'\n", stderr);
    else if (*given == '\0')
        std::fputs("mibr: the document's name is empty\n", stderr);
    else if (!is_dos_path(given))
        std::fprintf(stderr, "mibr: %s names a folder, not a document\n", given);
    else if (valid_base_name(given) == 0)
        std::fprintf(stderr, "mibr: a document's DOS path is at most %d characters\n",
                     arg_name_size - 1);
    else
        std::fputs("mibr: a DOS path ends in a DOS 8.3 name: up to 8 characters, a dot, up to 3\n", stderr);
}

}  // namespace

int open_document_path(int argc, char** argv) {
    std::atexit(explain_start_refusal);
    if (argc < 2) return 0;
    char* arg = argv[1];
    given = arg;
    if (is_dos_path(arg)) return 0;
    char* slash = std::strrchr(arg, '/');
    char* base = slash ? slash + 1 : arg;
    // The editor would take what follows a colon for the name.
    const bool aliased = std::strchr(base, ':') != nullptr || valid_base_name(base) != 0;
    if (aliased && names_a_folder(base)) return 0;

    if (slash != nullptr) {
        std::string folder(arg, static_cast<size_t>(slash - arg));
        if (folder.empty()) folder = "/";
        char here[4096];
        if (getcwd(here, sizeof here) != nullptr) make_paths_absolute(here);
        if (chdir(folder.c_str()) != 0) {
            std::fprintf(stderr, "mibr: cannot open %s: its folder %s: %s\n", arg, folder.c_str(),
                         std::strerror(errno));
            return 1;
        }
    }
    if (!aliased) {
        argv[1] = base;
        return 0;
    }
    long_name = base;
    errno = 0;
    short_name = alias_in_folder(".", long_name);
    if (short_name.empty()) {
        if (errno != 0)
            std::fprintf(stderr, "mibr: cannot open %s: its folder cannot be read: %s\n", arg, std::strerror(errno));
        else
            std::fprintf(stderr, "mibr: cannot open %s: every short name for it is taken in its folder\n", arg);
        return 1;
    }
    struct stat st;
    long_name_no_file = stat(long_name.c_str(), &st) == 0 && !S_ISREG(st.st_mode);
    argv[1] = short_name.data();
    return 0;
}
