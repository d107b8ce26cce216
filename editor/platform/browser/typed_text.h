// Text that a soft keyboard commits (UTF-8), as the PC keys that type it:
// printable ASCII one key per character, so that romaji go through the
// kana line as typed; a line break as Enter, a tab as Tab; a half-width
// katakana as its byte; any other character as its two Shift-JIS bytes
// with scan code 0, typed at once as an input method types them.
#pragma once

#include <cstdint>
#include <vector>

struct TypedKeys {
    std::vector<uint16_t> keys;  // scan << 8 | ASCII byte
    int left_out = 0;            // characters with neither a key nor a Shift-JIS form
};

TypedKeys keys_of_typed_text(const char* utf8);

// The Shift-JIS form of a Unicode character: its byte count (1 or 2) with
// the bytes in out, 0 when it has none.
int unicode_to_sjis(uint32_t codepoint, uint8_t out[2]);
