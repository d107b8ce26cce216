/*
 * Formats two lines, joined by a carriage return and a line feed so that the second starts at the
 * left edge without newline translation.
 */
#include "platform/linux/terminal/too_small_message.h"

#include <cstdio>

std::string too_small_message(int needed_cols, int needed_rows, int cols, int rows) {
    char buf[240];
    std::snprintf(buf, sizeof buf,
                  "mibr needs a terminal of at least %d x %d characters; this one is %d x %d.\r\n"
                  "Make it larger to see the document; to leave, make it larger, then press F3.",
                  needed_cols, needed_rows, cols, rows);
    return buf;
}
