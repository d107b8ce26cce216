// Text that a soft keyboard commits, as the PC keys that type it.
#include "platform/browser/typed_text.h"

#include "platform/shared/pc_keys.h"

namespace {

// The next character of a UTF-8 string and where the one after it starts;
// a malformed sequence is one character that maps to nothing.
uint32_t next_codepoint(const unsigned char*& s) {
    uint32_t c = *s++;
    int more = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    if (more) c &= 0x3Fu >> more;
    for (int i = 0; i < more; ++i) {
        if ((*s & 0xC0) != 0x80) return 0xFFFD;
        c = c << 6 | (*s++ & 0x3F);
    }
    return c;
}

}  // namespace

TypedKeys keys_of_typed_text(const char* utf8) {
    TypedKeys out;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8);
    while (*s) {
        uint32_t c = next_codepoint(s);
        uint16_t key = c == '\n' || c == '\r' ? pc_keys::enter : c == '\t' ? pc_keys::tab : pc_keys::for_text(c);
        if (c == '\r' && *s == '\n') ++s;  // CR LF is one line break
        if (key) {
            out.keys.push_back(key);
            continue;
        }
        uint8_t sjis[2];
        int n = c >= 0x80 ? unicode_to_sjis(c, sjis) : 0;
        if (n == 2) {
            // Both bytes at once, as an input method types them, with scan
            // code 0 as Alt with keypad digits gives a byte.
            out.keys.push_back(sjis[0]);
            out.keys.push_back(sjis[1]);
        } else if (n == 1 && (key = sjis[0] < 0x80 ? pc_keys::for_char(sjis[0]) : sjis[0]) != 0) {
            out.keys.push_back(key);
        } else {
            ++out.left_out;
        }
    }
    return out;
}
