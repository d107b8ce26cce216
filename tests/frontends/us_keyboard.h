// The US keyboard written out once more, independently of the front ends'
// own table, to check them against: the scan code of every printable ASCII
// character.
#pragma once

#include <cstdint>
#include <string>

inline uint8_t us_scan(char c) {
    static const std::string rows[][2] = {
        {"1234567890-=", "!@#$%^&*()_+"},  // scan 02h on
        {"qwertyuiop[]", "QWERTYUIOP{}"},  // 10h on
        {"asdfghjkl;'`", "ASDFGHJKL:\"~"},  // 1Eh on
        {"\\zxcvbnm,./", "|ZXCVBNM<>?"},   // 2Bh on
    };
    static const uint8_t first[] = {0x02, 0x10, 0x1E, 0x2B};
    if (c == ' ') return 0x39;
    for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 2; ++k) {
            size_t i = rows[r][k].find(c);
            if (i != std::string::npos) return static_cast<uint8_t>(first[r] + i);
        }
    return 0;
}

inline uint16_t us_key(char c) { return static_cast<uint16_t>(us_scan(c) << 8 | static_cast<uint8_t>(c)); }
inline uint16_t ctrl_key(char letter) {
    return static_cast<uint16_t>(us_scan(letter) << 8 | (letter & 0x1F));
}
