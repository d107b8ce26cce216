/*
 * Converts single characters between code points and UTF-8 bytes without keeping state; malformed
 * input decodes to length 0, leaving the caller to choose how far to skip.
 */
#include "platform/encoding/utf8.h"

size_t encode_utf8(uint32_t cp, uint8_t out[4]) {
    if (cp < 0x80) {
        out[0] = static_cast<uint8_t>(cp);
        return 1;
    }
    if (cp < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | cp >> 6);
        out[1] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 2;
    }
    // U+3042 takes this branch and becomes E3 81 82.
    if (cp < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | cp >> 12);
        out[1] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | cp >> 18);
    out[1] = static_cast<uint8_t>(0x80 | (cp >> 12 & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | (cp >> 6 & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (cp & 0x3F));
    return 4;
}

void append_utf8(std::string& out, uint32_t cp) {
    uint8_t bytes[4];
    // The bytes are filled before append's body reads them, whichever argument is evaluated first.
    out.append(reinterpret_cast<const char*>(bytes), encode_utf8(cp, bytes));
}

Utf8Char decode_utf8(const uint8_t* p, size_t n) {
    uint8_t b = p[0];
    if (b < 0x80) return {b, 1};
    size_t length;
    uint32_t cp, min;
    // C0 and C1 are excluded because they could only start overlong forms.
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2, cp = b & 0x1Fu, min = 0x80;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3, cp = b & 0x0Fu, min = 0x800;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4, cp = b & 0x07u, min = 0x10000;
    } else {
        return {0, 0};
    }
    // Must precede the loop, which would otherwise read past the n bytes.
    if (n < length) return {0, 0};
    for (size_t k = 1; k < length; ++k) {
        if ((p[k] & 0xC0) != 0x80) return {0, 0};
        cp = cp << 6 | (p[k] & 0x3Fu);
    }
    // min catches overlong forms: E0 80 AF yields 0x2F, below 0x800.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return {0, 0};
    return {cp, length};
}
