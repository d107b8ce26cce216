// Alt+keypad, as on the PC: the decimal digits typed on the keypad with Alt
// held add up to a byte (modulo 256), typed when Alt is released (Alt+177
// gives B1h, the half-width katakana "a").  Alt+0 alone types nothing.
#pragma once

#include <cstdint>

struct AltKeypad {
    int number = -1;  // the value typed so far, -1 if no digit was
};

// A keypad digit typed with Alt held.
void alt_keypad_digit(AltKeypad& a, int digit);
// Alt released: whether digits were typed with it, and the byte they give
// in key (0 for none).  The count starts again.
bool alt_keypad_release(AltKeypad& a, uint16_t& key);
