// Placeholder until this file is written.
#include "control/keyboard.h"

Key read_key() { return {0, 0}; }
uint8_t read_char() { return 0; }
void flush_keyboard() {}
