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
Utf8Char decode_utf8(const uint8_t* p, size_t n);
