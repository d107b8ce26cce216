/*
 * Shifts decimal digits in modulo 256, so 3, 0, 0 gives 44, which release hands over once.
 */
#include "platform/keys/alt_keypad.h"

void alt_keypad_digit(AltKeypad& a, int digit) {
    a.number = ((a.number < 0 ? 0 : a.number) * 10 + digit) % 256;
}

bool alt_keypad_release(AltKeypad& a, uint16_t& key) {
    key = 0;
    if (a.number < 0) return false;
    key = static_cast<uint16_t>(a.number);
    a.number = -1;
    return true;
}
