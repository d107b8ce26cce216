// The editor's three keyboard operations.
#pragma once

#include <cstdint>

struct Key {
    uint16_t scan;    // zero high byte
    uint16_t ascii;   // zero high byte; 0 for keys without an ASCII meaning
};

Key read_key();
uint8_t read_char();
void flush_keyboard();

// An input method types a double-byte character as its two Shift-JIS bytes
// at once.  With lead a lead byte: when a trail byte (scan code 0) is typed
// ahead, takes it and writes the character, NUL-ended, into out; false, with
// nothing taken, for a lone lead byte.
bool read_trail_byte(uint8_t lead, char out[3]);
