// Text from the system, as the PC keys that type it: what an input method
// commits, what a phone's keyboard types into the page, what is pasted.
// Every host types text through these.  Printable ASCII is one key per
// character, so that typed romaji go through the kana line; a line break
// is Enter, a tab Tab; a half-width katakana is its byte, any other
// character its two Shift-JIS bytes with scan code 0, typed at once as an
// input method types them (the document conversion's mapping, so that a
// wave dash or a yen sign lands as it would from a UTF-8 file).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct TextKeys {
    std::vector<uint16_t> keys;  // scan << 8 | ASCII byte
    int left_out = 0;            // characters with neither a key nor a Shift-JIS form
    uint32_t first_left_out = 0; // the first of them (U+FFFD for bytes that are not UTF-8)
};

// The keys of one character, appended to keys; false, with nothing
// appended, when it has neither a key nor a Shift-JIS form.  A line break
// or a tab is not a character here (keys_of_text gives them their keys).
bool append_char_keys(uint32_t codepoint, std::vector<uint16_t>& keys);

// Typed text, UTF-8: every character as above; CR LF, LF and CR are one
// Enter; control characters and bytes that are not UTF-8 are left out.
TextKeys keys_of_text(const char* utf8, size_t n);
TextKeys keys_of_text(const char* utf8);

// Pasted text, taken literally: as keys_of_text, but escape sequences
// (CSI, OSC and the other ESC forms), C1 controls and every control
// character but the line break and the tab are dropped without a word, so
// that nothing a paste holds acts as a key.
TextKeys keys_of_pasted_text(const char* utf8, size_t n);

// How many characters keys hold: a lead byte with scan code 0 and the
// trail byte after it are one.
size_t characters_of_keys(const uint16_t* keys, size_t n);

// The Shift-JIS form of a Unicode character: its byte count (1 or 2) with
// the bytes in out, 0 when it has none.
int unicode_to_sjis(uint32_t codepoint, uint8_t out[2]);
