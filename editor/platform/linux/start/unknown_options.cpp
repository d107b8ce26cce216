// A command line word that looks like an option but is none: a usage
// error, said so, rather than a document name that would open as new.
#include "platform/linux/start/host_start.h"

#include <cstdio>
#include <cstring>

int refuse_unknown_options(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const char* word = argv[i];
        if (word[0] == '-' && word[1] == '\0') {
            std::fputs("mibr: '-' names no document: documents are not read from standard input\n"
                       "Try 'mibr --help' for how to name one.\n",
                       stderr);
            return 2;
        }
        // --help and --version count only first, where they are answered.
        if (word[0] == '-' && word[1] == '-' && std::strcmp(word, "--help") != 0 &&
            std::strcmp(word, "--version") != 0) {
            std::fprintf(stderr, "mibr: unknown option %s\nTry 'mibr --help' for the options.\n", word);
            return 2;
        }
    }
    return -1;
}
