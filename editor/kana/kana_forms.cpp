// Changing the form of composed text: hiragana <-> katakana, and typed
// single bytes to their full-width characters.
#include <cstring>

#include "display/char_codes.h"
#include "kana/kana_input.h"

void toggle_katakana() {
    KanaInputLineRecord& line = KanaInputLine;
    uint8_t* t = reinterpret_cast<uint8_t*>(line.kana_text);
    for (uint16_t i = 0; i < line.kana_bytes;) {
        if (is_sjis_lead(t[i]) && i + 1 < line.kana_bytes) {
            uint16_t jis = sjis_to_jis(static_cast<uint16_t>(t[i] << 8 | t[i + 1]));
            // JIS row 24h is hiragana, 25h katakana, cell for cell.
            if (jis >= 0x2400 && jis <= 0x25FF) {
                uint16_t swapped = jis_to_sjis(static_cast<uint16_t>(jis ^ 0x0100));
                t[i] = static_cast<uint8_t>(swapped >> 8);
                t[i + 1] = static_cast<uint8_t>(swapped & 0xFF);
            }
            i = static_cast<uint16_t>(i + 2);
        } else {
            ++i;
        }
    }
}

void widen_text(char* s) {
    // Widening at most doubles the length; beyond 17 bytes the text is left
    // as it is so that every caller's buffer holds the result.
    constexpr size_t widen_limit = 17;
    size_t n = std::strlen(s);
    if (n > widen_limit) return;
    uint8_t out[2 * widen_limit + 1];
    size_t o = 0;
    const uint8_t* in = reinterpret_cast<const uint8_t*>(s);
    for (size_t i = 0; i < n;) {
        uint16_t b = in[i];
        uint16_t f = to_full_width(b);
        if (f != b) {
            out[o++] = static_cast<uint8_t>(f >> 8);
            out[o++] = static_cast<uint8_t>(f & 0xFF);
            ++i;
        } else if (is_sjis_lead(b) && i + 1 < n) {
            out[o++] = in[i];          // a double-byte character stays
            out[o++] = in[i + 1];
            i += 2;
        } else {
            out[o++] = in[i++];        // a byte with no wider form stays
        }
    }
    out[o] = 0;
    std::memcpy(s, out, o + 1);
}
