// --help and --version, answered before anything of the editor starts, as
// Linux programs do.
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"

#include "build_info.h"
#include "platform/files/dos_paths.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The folders named are the ones this run would use: the machine root of
// the environment, and the system data folder only where it is installed.
void print_help() {
    std::string system = system_data_folder();
    set_drive_d_fallback(system);
    std::string c = dos_host_path("c:"), a = dos_host_path("a:"), d = dos_host_path("d:");
    std::printf(
        "Usage: mibr DOCUMENT\n"
        "       mibr --encoding=utf-8|shift-jis DOCUMENT\n"
        "       mibr --desktop [DOCUMENT]\n"
        "       mibr --help | --version\n"
        "\n"
        "A small Japanese text editor: Shift-JIS text with CR LF line ends, romaji\n"
        "typed into kana, kana converted to kanji through a dictionary that learns.\n"
        "\n"
        "DOCUMENT is a Linux path (~/notes/memo.txt, shopping-list.txt), opened from\n"
        "its folder; a name that is no DOS 8.3 name (MEMO.TXT: up to 8 characters, a\n"
        "dot and up to 3) is shown on the status row by a short name made as VFAT\n"
        "makes one (SHOPPI~1.TXT), and saved under its own.  A DOS path with a drive\n"
        "or a backslash ('c:\\docs\\memo.txt') names a file on the drives below and\n"
        "must end in an 8.3 name.  A new document is created when saved.\n"
        "In the editor F1 shows the keys, F2 saves, F3 quits,\n"
        "F4 turns learning on and off, F10 turns kana input on and off.\n"
        "\n"
        "--desktop (the desktop menu's entry) opens the window; without DOCUMENT it\n"
        "edits MEMO.TXT in your documents folder (XDG_DOCUMENTS_DIR, else home).\n"
        "\n"
        "A document that is valid UTF-8 with any non-ASCII character opens as\n"
        "UTF-8, one with LF line ends and no CR keeps them; every other file is\n"
        "read and saved byte for byte.  --encoding (default: MIBR_ENCODING) opens\n"
        "it as UTF-8 or Shift-JIS whatever it holds; a new document is Shift-JIS\n"
        "unless UTF-8 is asked for (then it is saved with LF line ends).\n"
        "\n"
        "MIBR_FRONTEND=window|terminal chooses the front end (default: the window\n"
        "when an X11 or Wayland display answers, else the terminal).  The terminal\n"
        "shows the screen as text (MIBR_TERMINAL=text, the default, 54 x 9\n"
        "characters) or as its pixels (MIBR_TERMINAL=lcd, 122 x 34).\n"
        "\n"
        "Drives (MIBR_ROOT names another folder for them):\n"
        "  c:  %s\n"
        "  a:  %s\n"
        "  d:  %s%s\n"
        "The font is the first of c:, a:, d: \\font\\elisa100.fnt, the dictionary the\n"
        "first of c:, a:, d: \\dic\\jisyo.idx with the jisyo.dic beside it.\n",
        c.c_str(), a.c_str(), d.c_str(), d == system ? " (the default font and dictionary, read only)" : "");
    if (d == system)
        std::printf(
            "The dictionary that learns is your own copy in c:\\dic, made on the first\n"
            "start from %s/dic.\n",
            system.c_str());
    std::string readme = installed_doc_folder() + "/README.md";
    if (is_file(readme))
        std::printf("\nManual: man mibr.  README: %s\n", readme.c_str());
    else
        std::printf("\nManual: man -l man/mibr.1 in the source tree, beside its README.md.\n");
}

}  // namespace

int answer_information_option(int argc, char** argv) {
    if (argc < 2) return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        print_help();
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mibr %s\n", MIBR_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return -1;
}
