// The parameterised strings filled in as the terminfo library fills them,
// on the entries of the terminals the editor is tested on.
#include <gtest/gtest.h>

#include <string>

#include "platform/linux/terminal/terminal_caps.h"

#if MIBR_HAVE_TERMINAL

#include <curses.h>
#include <term.h>

namespace {

std::string library_filled(const std::string& format, int a, int b) {
    const char* s = tiparm(format.c_str(), a, b);
    return s ? s : "";
}

class TerminalCapsFilled : public ::testing::TestWithParam<const char*> {};

TEST_P(TerminalCapsFilled, AsTheTerminfoLibraryFillsThem) {
    TerminalCaps caps;
    if (!load_terminal_caps(GetParam(), caps)) GTEST_SKIP() << "no terminfo entry for " << GetParam();
    // Padding ("$<5>") is left out of what the editor writes.
    auto check = [](const std::string& format, int a, int b, const std::string& got) {
        if (format.empty() || format.find('$') != std::string::npos) return;
        ASSERT_EQ(got, library_filled(format, a, b)) << format << " with " << a << ", " << b;
    };
    for (int round = 0; round < 2; ++round)   // the second time from what was kept
        for (int a = 0; a < 130; a += 3)
            for (int b = 0; b < 130; b += 7) {
                check(caps.cup, a, b, caps.move_to(a, b));
                check(caps.csr, a, b, caps.region(a, b));
                check(caps.hpa, b, 0, caps.column(b));
                check(caps.cuf, b, 0, caps.right(b));
                check(caps.cub, b, 0, caps.left(b));
                check(caps.cud, b, 0, caps.down(b));
                check(caps.cuu, b, 0, caps.up(b));
            }
}

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalCapsFilled,
                         ::testing::Values("xterm-256color", "tmux-256color", "screen", "vt100", "linux", "ansi",
                                           "rxvt-unicode", "vt52"));

}  // namespace

#endif
