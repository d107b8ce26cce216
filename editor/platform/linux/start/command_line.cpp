// The program's command line, read with getopt_long as Linux programs read
// theirs: options before or after the document, "--" ending them, one
// document at most.  Every usage error says why and where to look.
#include "platform/linux/start/host_start.h"

#include <getopt.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

enum Option : int {
    help = 'h',
    version = 'V',
    encoding = 256,
    desktop,
    terminal,
    window,
    frontend,
};

const option long_options[] = {
    {"help", no_argument, nullptr, help},
    {"version", no_argument, nullptr, version},
    {"encoding", required_argument, nullptr, encoding},
    {"desktop", no_argument, nullptr, desktop},
    {"terminal", no_argument, nullptr, terminal},
    {"window", no_argument, nullptr, window},
    {"frontend", required_argument, nullptr, frontend},
    {nullptr, 0, nullptr, 0},
};

int usage_error(const char* why, const char* word, const char* after = "") {
    std::fprintf(stderr, "mibr: %s%s%s\nTry 'mibr --help' for the options.\n", why, word, after);
    return 2;
}

bool known_frontend(const char* name) {
    for (const char* known : {"window", "terminal", "script"})
        if (std::strcmp(name, known) == 0) return true;
    return false;
}

int answered(bool help_asked) {
    if (help_asked)
        print_help();
    else
        print_version();
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int read_command_line(int* argc, char** argv) {
    bool help_asked = false, version_asked = false, from_desktop = false;
    const char* encoding_name = nullptr;
    const char* frontend_name = nullptr;
    opterr = 0;  // the messages are the program's own
    optind = 1;
    // Without a leading '+', getopt_long moves the words that are no option
    // after the options, so that the document may stand anywhere.
    for (int c; (c = getopt_long(*argc, argv, ":hV", long_options, nullptr)) != -1;) {
        switch (c) {
        case help: help_asked = true; break;
        case version: version_asked = true; break;
        case encoding: encoding_name = optarg; break;
        case desktop: from_desktop = true; break;
        case terminal: frontend_name = "terminal"; break;
        case window: frontend_name = "window"; break;
        case frontend:
            if (!known_frontend(optarg))
                return usage_error("--frontend=", optarg, ": no such front end (window, terminal, script)");
            frontend_name = optarg;
            break;
        case ':': return usage_error(argv[optind - 1], " needs a value");
        default: {
            // An unknown short option is named alone, a long one as typed.
            const char* word = argv[optind - 1];
            if (optopt != 0 && word[1] != '-') {
                const char letter[3] = {'-', static_cast<char>(optopt), '\0'};
                return usage_error("unknown option ", letter);
            }
            return usage_error("unknown option ", word);
        }
        }
    }
    if (help_asked || version_asked) return answered(help_asked);

    const int documents = *argc - optind;
    if (documents > 1)
        return usage_error("one document at a time: ", argv[optind + 1], " would be a second one");
    if (documents == 1 && std::strcmp(argv[optind], "-") == 0) {
        std::fputs("mibr: '-' names no document: documents are not read from standard input\n"
                   "Try 'mibr --help' for how to name one.\n",
                   stderr);
        return 2;
    }
    // The editor takes its document as the first word, as the palmtop's did.
    argv[1] = documents == 1 ? argv[optind] : nullptr;
    *argc = 1 + documents;
    argv[*argc] = nullptr;

    if (int status = choose_document_encoding(encoding_name); status >= 0) return status;
    if (frontend_name) setenv("MIBR_FRONTEND", frontend_name, 1);
    if (from_desktop) start_from_desktop(argc, argv);
    return -1;
}
