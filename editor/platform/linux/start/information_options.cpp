// What --help and --version print, before anything of the editor starts,
// as Linux programs do.
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"

#include "build_info.h"
#include "platform/files/dos_paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Prints the usage text and the version on standard output. The help looks up the drive folders
// just before printing, so the paths in it follow the environment of this run. It then adds notes
// that depend on what is found: one on the dictionary copy when d: is the system data folder, and
// one naming either the installed README or the manual in the source tree.
bool is_file(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a regular file counts; a folder, a missing file or
    // a path that cannot be looked up gives false.
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

// The folders named are the ones this run would use: the machine root of
// the environment, and the system data folder only where it is installed.
void print_help() {
    // Empty when MIBR_ROOT is set or the data folder does not exist.
    std::string system = system_data_folder();
    // Must come before dos_host_path("d:") below, which is to see this fallback.
    // prepare_installed_data takes the same two steps in the same order, so help and a real start
    // agree on d:.
    set_drive_d_fallback(system);
    std::string c = dos_host_path("c:"), a = dos_host_path("a:"), d = dos_host_path("d:");
    // The four %s take c, a, d and the read-only note, in that order; the note is an empty string
    // when d: is another folder. The whole text is a printf format, so a literal percent sign
    // added to it has to be doubled.
    std::printf(
        "Usage: mibr [OPTION]... DOCUMENT\n"
        "       mibr --desktop [OPTION]... [DOCUMENT]\n"
        "       mibr --help | --version\n"
        "\n"
        "A small Japanese text editor: romaji typed into kana, kana converted to\n"
        "kanji through a dictionary that learns, one document of up to 16,000 bytes.\n"
        "\n"
        "  -h, --help                this help, then exit\n"
        "  -V, --version             the version, then exit\n"
        "      --encoding=ENCODING   open and save DOCUMENT as utf-8 or shift-jis\n"
        "                            (default: MIBR_ENCODING, else the file's own)\n"
        "      --terminal, --window  the front end (also --frontend=NAME: window,\n"
        "                            terminal or script; default: MIBR_FRONTEND,\n"
        "                            else the window when a display answers)\n"
        "      --desktop             the desktop menu's start: the window, and\n"
        "                            without DOCUMENT MEMO.TXT in your documents\n"
        "                            folder (XDG_DOCUMENTS_DIR, else home)\n"
        "Options may come before or after DOCUMENT; -- ends them.\n"
        "\n"
        "DOCUMENT is a Linux path (memo.txt, ~/notes/shopping-list.txt), opened from\n"
        "its folder, which must exist; a name that is no DOS 8.3 name (MEMO.TXT: up\n"
        "to 8 characters, a dot and up to 3) is shown on the status row by a short\n"
        "name made as VFAT makes one (SHOPPI~1.TXT), and saved under its own.  A DOS\n"
        "path with a drive or a backslash ('c:\\docs\\memo.txt') names a file on the\n"
        "drives below and must end in an 8.3 name.  A new document is created when\n"
        "saved: UTF-8 with LF line ends under a UTF-8 locale (LC_ALL, LC_CTYPE,\n"
        "LANG), else Shift-JIS with CR LF.  A file that exists keeps its own form:\n"
        "UTF-8 when it is valid UTF-8 with any non-ASCII character, LF line ends when\n"
        "it has LF and no CR, every other file byte for byte.\n"
        "\n"
        "Keys: F1 shows the keys, F2 saves, F3 quits, F4 turns learning on and off,\n"
        "F10 turns kana input on and off; Space converts kana to kanji, Enter takes\n"
        "them.  In the terminal, Alt+1 ... Alt+9 and Alt+0 act as F1 ... F9 and F10,\n"
        "for terminals that take the F-keys (GNOME Terminal takes F1 and F10).\n"
        "\n"
        "The terminal shows the screen as text (MIBR_TERMINAL=text, the default,\n"
        "54 x 9 characters) or as its pixels (MIBR_TERMINAL=lcd, 122 x 34).\n"
        "\n"
        "Drives (MIBR_ROOT names another folder for them):\n"
        "  c:  %s\n"
        "  a:  %s\n"
        "  d:  %s%s\n"
        "The font is the first of c:, a:, d: \\font\\elisa100.fnt, the dictionary the\n"
        "first of c:, a:, d: \\dic\\jisyo.idx with the jisyo.dic beside it.\n",
        c.c_str(), a.c_str(), d.c_str(), d == system ? " (the default font and dictionary, read only)" : "");
    // The comparison prepare_installed_data also makes before it copies the dictionary, so the
    // note is left out where d: is a folder of its own and no copy would be made.
    if (d == system)
        std::printf(
            "The dictionary that learns is your own copy in c:\\dic, made on the first\n"
            "start from %s/dic.\n",
            system.c_str());
    // The folder is worked out from the executable's place, so a moved tree names its own README;
    // where no such file exists, the text points to the source tree instead.
    std::string readme = installed_doc_folder() + "/README.md";
    if (is_file(readme))
        std::printf("\nManual: man mibr.  README: %s\n", readme.c_str());
    else
        std::printf("\nManual: docs/manual.md in the source tree (man -l on the build's man/mibr.1).\n");
}

// The version is passed as an argument, not as part of the format, so a percent sign in it would
// print as it is.
void print_version() { std::printf("mibr %s\n", MIBR_VERSION); }
