// UTF-8, one character at a time: what the document conversion, the
// terminal's text picture and the page's text copy write and read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Appends the UTF-8 form of a Unicode scalar value.
void append_utf8(std::string& out, uint32_t code_point);
// The same into out, without allocating; the number of bytes (1 to 4).
size_t encode_utf8(uint32_t code_point, uint8_t out[4]);

// One UTF-8 sequence at p (n bytes left, n > 0): its code point and length,
// or length 0 when it is not valid UTF-8 (overlong forms, surrogates and
// code points past U+10FFFF included).
struct Utf8Char {
    uint32_t code_point;
    size_t length;
};
// Inline: the document's conversion decodes a whole file with it.
inline Utf8Char decode_utf8(const uint8_t* p, size_t n) {
    const uint8_t b = p[0];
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
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}
