/*
 * Looks at argv[1] alone; with no argument or any other word it prints nothing and returns -1.
 */
#include "tool_information.h"

#include <cstdio>
#include <cstring>

#include "build_info.h"

const char* tool_name(char** argv) {
    const char* name = argv[0] ? argv[0] : "";
    const char* slash = std::strrchr(name, '/');
    return slash ? slash + 1 : name;
}

int answer_tool_information(int argc, char** argv, const char* help) {
    if (argc < 2) return -1;
    if (std::strcmp(argv[1], "--help") == 0)
        std::fputs(help, stdout);
    else if (std::strcmp(argv[1], "--version") == 0)
        std::printf("%s (mibr) %s\n", tool_name(argv), MIBR_VERSION);
    else
        return -1;
    // Flushing here brings a failed write, such as on a full disk, into the exit status.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}
