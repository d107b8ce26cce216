/*
 * Turns code points into UTF-8 and back, one character at a time; decoding answers malformed input
 * with length 0, while encoding writes the code point it is given unchecked.
 */
#include "platform/shared/utf8.h"

void append_utf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | cp >> 6);
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // 0x20AC comes out as E2 82 AC.
        out += static_cast<char>(0xE0 | cp >> 12);
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | cp >> 18);
        out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// n must be at least 1, as p[0] is read before n is looked at.
Utf8Char decode_utf8(const uint8_t* p, size_t n) {
    uint8_t b = p[0];
    if (b < 0x80) return {b, 1};
    size_t length;
    uint32_t cp, min;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, cp = b & 0x1Fu, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, cp = b & 0x0Fu, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, cp = b & 0x07u, min = 0x10000;
    } else {
        return {0, 0};
    }
    if (n < length) return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return {0, 0};
        cp = cp << 6 | (p[k] & 0x3Fu);
    }
    // Refuses overlong forms that the lead byte lets through: E0 80 80 gives cp 0, below its min
    // of 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}
