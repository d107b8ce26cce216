// The documents the key scripts start from: TABs, long lines, Japanese,
// the last display line the table holds, beyond it, and the byte limit.
#pragma once

#include <string>
#include <vector>

inline std::string times(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

// 1024 short lines and then last: display line 1024, the last the table
// holds, begins with last.
inline std::string at_the_cap(const std::string& last) { return times("L\r\n", 1024) + last; }

inline const std::string tab_wrap = "abcdefghijklmnopqrstuvwx\tqK";

struct Start {
    const char* name;
    std::string doc;
    std::vector<std::string> lead;   // keys before the random ones
};

inline const std::vector<Start>& starts() {
    static const std::vector<Start> all = {
        {"empty", "", {}},
        {"tab_wrap", tab_wrap, {}},
        {"tabs",
         "\tA\t\tB\r\n" + std::string(20, 'a') + "\t\tx\r\n" + std::string(25, 'b') + "\tc\r\n" +
             times("x\t", 14) + "\r\n\t\t\t\t\t\t\t\r\n" + std::string(23, 'd') + "\t",
         {}},
        {"long_lines",
         std::string(60, 'l') + "\r\n" + std::string(26, 'm') + "\r\n" + std::string(25, 'n') +
             "\r\n" + std::string(80, 'o') + "\r\n" + times("short\r\n", 8) + std::string(51, 'p'),
         {}},
        {"japanese",   // あいう, full-width letters, half-width katakana
         times("\x82\xa0\x82\xa2\x82\xa4", 8) + "\r\n" + std::string(25, 'j') + "\x82\xa0z\r\n" +
             "\xb1\xb2\xb3\t\x82\x60\x82\x61\r\n" + std::string(24, 'k') + "\t\x82\xa0\r\n" +
             times("\x82\x60", 30),
         {}},
        {"line_cap", at_the_cap("abc"), {"Ctrl+E"}},
        {"line_cap_tab", at_the_cap(std::string(24, 'a') + "\tqK"), {"Ctrl+E", "Up"}},
        {"past_the_cap", times("x\r\n", 1060) + "end", {"Ctrl+E", "PgUp"}},
        {"byte_limit", times(std::string(78, 'n') + "\r\n", 199) + std::string(64, 'e'), {"Ctrl+E"}},
    };
    return all;
}

