// A page's keyboard events (the DOM's KeyboardEvent key, code and
// modifiers) turned into PC keys as the BIOS gives them.  Kept free of the
// page so that the mapping can be checked event by event on any host.
#pragma once

#include <cstdint>

#include "platform/keys/alt_keypad.h"

enum DomModifier { dom_shift = 1, dom_ctrl = 2, dom_alt = 4, dom_meta = 8 };

// What the mapping carries from one event to the next.
struct DomKeyState {
    AltKeypad alt_keypad;
};

// What one event gives: up to a few PC keys (scan << 8 | ASCII), and
// whether the event is the editor's, so that the page keeps the browser
// from acting on it too (scrolling, finding, reloading).
struct DomKeys {
    uint16_t keys[4];
    int count;
    bool claimed;
};

// A key-down event.  key is the event's key in UTF-8 ("a", "A", "Enter",
// "F2", "ArrowLeft", a half-width katakana), code its physical key
// ("KeyA", "Numpad7"), modifiers a set of DomModifier.  Characters come as
// typed on the user's layout; Ctrl and Alt with letters and digits use the
// key's position.  Keypad digits with Alt held add up to a byte that is
// typed when Alt is released.
DomKeys dom_key_down(DomKeyState& state, const char* key, const char* code, int modifiers);
// A key-up event: releasing Alt types the byte of the keypad digits typed
// with it (Alt+177 gives B1h, the half-width katakana "a").
DomKeys dom_key_up(DomKeyState& state, const char* key, const char* code);
