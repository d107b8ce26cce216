// --help and --version, answered before anything of the editor starts, as
// Linux programs do.
#include "platform/linux/host_start.h"

#include "build_info.h"

#include <cstdio>
#include <cstring>

namespace {

// Answers the two information options on standard output and gives main an exit status, or -1 to
// carry on. Both answers end with the same check that the text really got out.
void print_help() {
    // The text is a printf format: its two %s take the dictionary folder and the documentation
    // folder in that order, and a literal percent sign would have to be doubled.
    // MIBR_SYSTEM_DATA_DIR must be a string literal, as it is joined to "/dic" at compile time.
    std::printf(
        "Usage: mibr DOCUMENT\n"
        "       mibr --encoding=utf-8|shift-jis DOCUMENT\n"
        "       mibr --help | --version\n"
        "\n"
        "A small Japanese text editor: Shift-JIS text with CR LF line ends, romaji\n"
        "typed into kana, kana converted to kanji through a dictionary that learns.\n"
        "\n"
        "DOCUMENT is named as on DOS: an 8.3 name in the current folder (MEMO.TXT)\n"
        "or a drive path such as 'c:\\docs\\memo.txt'; a new document is created\n"
        "when saved.  In the editor F1 shows the keys, F2 saves, F3 quits, F4 turns\n"
        "learning on and off, F10 turns kana input on and off.\n"
        "\n"
        "A document that is valid UTF-8 with any non-ASCII character opens as\n"
        "UTF-8, one with LF line ends and no CR keeps them; every other file is\n"
        "read and saved byte for byte.  --encoding (default: MIBR_ENCODING) opens\n"
        "it as UTF-8 or Shift-JIS whatever it holds; a new document is Shift-JIS\n"
        "unless UTF-8 is asked for (then it is saved with LF line ends).\n"
        "\n"
        "MIBR_FRONTEND=window|terminal chooses the front end (default: the window\n"
        "when an X11 or Wayland display answers, else the terminal).\n"
        "\n"
        "The dictionary that learns is your own copy in $XDG_DATA_HOME/mibr/c/dic\n"
        "(else ~/.local/share/mibr/c/dic), made on the first start from\n"
        "%s.  MIBR_ROOT names another folder of drives.\n"
        "\n"
        "Manual: man mibr.  README: %s/README.md\n",
        MIBR_SYSTEM_DATA_DIR "/dic", MIBR_DOC_DIR);
}

}  // namespace

int answer_information_option(int argc, char** argv) {
    // Just the first argument is looked at, so "mibr MEMO.TXT --help" is left to the editor.
    if (argc < 2) return -1;
    if (std::strcmp(argv[1], "--help") == 0) {
        print_help();
        // Output is buffered, so a full disk may show only at the flush; the status is then 1
        // instead of 0.
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("mibr %s\n", MIBR_VERSION);
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
    }
    return -1;
}
