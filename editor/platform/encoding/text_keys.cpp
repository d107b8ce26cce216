// Text from the system as the PC keys that type it.
#include "platform/encoding/text_keys.h"

#include "platform/encoding/cp932_codes.h"
#include "platform/keys/pc_keys.h"
#include "platform/encoding/utf8.h"

#include <cstring>

namespace {

constexpr uint32_t esc = 0x1B;
constexpr uint32_t bel = 0x07;
constexpr uint32_t replacement = 0xFFFD;

// The next character at p (n > 0 bytes left), how many bytes it takes in
// used; bytes that are not UTF-8 are one character, U+FFFD, that runs from
// the byte that begins it over the continuation bytes after it.
uint32_t next_codepoint(const uint8_t* p, size_t n, size_t& used) {
    Utf8Char c = decode_utf8(p, n);
    if (c.length > 0) {
        used = c.length;
        return c.code_point;
    }
    used = 1;
    if (p[0] >= 0xC0)
        while (used < n && used < 4 && (p[used] & 0xC0) == 0x80) ++used;
    return replacement;
}

void leave_out(TextKeys& out, uint32_t c) {
    if (out.left_out++ == 0) out.first_left_out = c;
}

// One character of text, a line break or a tab included.
void type_char(TextKeys& out, uint32_t c) {
    if (c == '\n' || c == '\r')
        out.keys.push_back(pc_keys::enter);
    else if (c == '\t')
        out.keys.push_back(pc_keys::tab);
    else if (!append_char_keys(c, out.keys))
        leave_out(out, c);
}

// Where an escape sequence that starts at chars[i] (an ESC) ends: the
// index after it.  A string (OSC, DCS, APC, PM, SOS) runs to BEL or ESC \.
size_t escape_end(const std::vector<uint32_t>& chars, size_t i) {
    const size_t n = chars.size();
    if (++i >= n) return n;
    uint32_t kind = chars[i++];
    if (kind == '[') {
        while (i < n && chars[i] >= 0x20 && chars[i] <= 0x3F) ++i;
        return i < n && chars[i] >= 0x40 && chars[i] <= 0x7E ? i + 1 : i;
    }
    if (kind == ']' || kind == 'P' || kind == '_' || kind == '^' || kind == 'X') {
        for (; i < n; ++i) {
            if (chars[i] == bel) return i + 1;
            if (chars[i] == esc && i + 1 < n && chars[i + 1] == '\\') return i + 2;
        }
        return n;
    }
    while (kind >= 0x20 && kind <= 0x2F && i < n) kind = chars[i++];  // intermediates, then the final
    return i;
}

}  // namespace

bool append_char_keys(uint32_t c, std::vector<uint16_t>& keys) {
    if (c >= 0x20 && c <= 0x7E) {
        keys.push_back(pc_keys::for_char(static_cast<uint8_t>(c)));
        return true;
    }
    if (c < 0x80) return false;
    uint8_t sjis[2];
    int n = unicode_to_sjis(c, sjis);
    if (n == 2) {
        // Both bytes at once, with scan code 0 as Alt with keypad digits
        // gives a byte.
        keys.push_back(sjis[0]);
        keys.push_back(sjis[1]);
        return true;
    }
    if (n == 1 && sjis[0] >= 0x20 && sjis[0] <= 0x7E) {
        keys.push_back(pc_keys::for_char(sjis[0]));  // the yen sign is the backslash
        return true;
    }
    if (n == 1 && sjis[0] >= 0xA1 && sjis[0] <= 0xDF) {
        keys.push_back(sjis[0]);  // a half-width katakana
        return true;
    }
    return false;
}

TextKeys keys_of_text(const char* utf8, size_t n) {
    TextKeys out;
    const uint8_t* s = reinterpret_cast<const uint8_t*>(utf8);
    while (n > 0) {
        size_t used;
        uint32_t c = next_codepoint(s, n, used);
        s += used;
        n -= used;
        if (c == '\r' && n > 0 && *s == '\n') ++s, --n;  // CR LF is one line break
        type_char(out, c);
    }
    return out;
}

TextKeys keys_of_text(const char* utf8) { return keys_of_text(utf8, std::strlen(utf8)); }

TextKeys keys_of_pasted_text(const char* utf8, size_t n) {
    std::vector<uint32_t> chars;
    chars.reserve(n);
    const uint8_t* s = reinterpret_cast<const uint8_t*>(utf8);
    while (n > 0) {
        size_t used;
        chars.push_back(next_codepoint(s, n, used));
        s += used;
        n -= used;
    }
    TextKeys out;
    for (size_t i = 0; i < chars.size();) {
        const uint32_t c = chars[i];
        if (c == esc) {
            i = escape_end(chars, i);
            continue;
        }
        ++i;
        if (c == '\r' && i < chars.size() && chars[i] == '\n') ++i;
        if (c == '\r' || c == '\n' || c == '\t')
            type_char(out, c);
        else if (c >= 0x20 && c != 0x7F && !(c >= 0x80 && c <= 0x9F))
            type_char(out, c);
    }
    return out;
}

size_t characters_of_keys(const uint16_t* keys, size_t n) {
    size_t count = 0;
    for (size_t i = 0; i < n; ++i, ++count)
        if ((keys[i] >> 8) == 0 && cp932_lead(static_cast<uint8_t>(keys[i])) && i + 1 < n) ++i;
    return count;
}
