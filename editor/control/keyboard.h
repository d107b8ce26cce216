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
