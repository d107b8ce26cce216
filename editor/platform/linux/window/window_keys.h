// SDL's keyboard and window events turned into PC keys, and the whole
// scale factors the window keeps.  Kept free of the window itself so that
// the mapping can be checked event by event.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/keys/alt_keypad.h"

// The whole factor by which the 240x64 LCD is drawn after the window was
// resized from old_w x old_h to new_w x new_h: it follows the side that was
// dragged further (width counted in LCD widths, height in LCD heights) and
// is at least 1.
int window_scale_after_resize(int old_w, int old_h, int new_w, int new_h);
// The largest whole factor at which the LCD fits into w x h, at least 1.
int window_scale_to_fit(int w, int h);

#if MIBR_HAVE_SDL2
#include <SDL.h>

// What the desktop asks of the window besides keys.
enum class WindowAction : uint8_t {
    none,
    paste_clipboard,  // Ctrl+Shift+V, Shift+Insert
    paste_primary,    // the middle button: the primary selection
    copy_document,    // Ctrl+Shift+C: the whole document onto the clipboard
};

// What the event mapping carries from one event to the next, and what the
// window takes from it (and puts back) after each event.
struct WindowKeyState {
    AltKeypad alt_keypad;
    // The key-down just before, when it was delivered here: its own text
    // event, which SDL sends right after it, is not typed again.
    struct ClaimedKey {
        bool just_before = false;
        bool brings_text = false;  // it can bring printable text
        uint32_t character = 0;    // the character printed on it, 0 for none
    } claimed_key;
    WindowAction action = WindowAction::none;
    int left_out = 0;            // committed characters without a Shift-JIS form
    uint32_t first_left_out = 0;
    // What the input method is composing, UTF-8 ("" when nothing), its
    // cursor in characters (-1 where it gives none) and the clause it has
    // selected (start -1: none).  Never typed: the text comes as a text
    // event when the input method commits it.
    std::string composing;
    int composing_cursor = -1;
    int clause_start = -1, clause_length = 0;
    // SDL before 2.0.22 sends a long composition in pieces of up to 31
    // bytes, each with its first character's place and its length.
    bool editing_in_pieces = false;
};

// Appends the PC keys (scan << 8 | ASCII) that event e gives.  Key-down
// events deliver the special keys, Ctrl and Alt combinations and the
// keypad; ordinary characters arrive as text events, so that any keyboard
// layout types the characters printed on its keys, and an input method's
// committed text types as text_keys.h says.  Alt with keypad digits
// gives the byte of their decimal value when Alt is released; closing the
// window gives F3.  Editing events (SDL_TEXTEDITING and, with the hint
// SDL_IME_SUPPORT_EXTENDED_TEXT, SDL_TEXTEDITING_EXT, whose text the caller
// frees) set what is being composed: with length -1 or 0 start is the
// input method's cursor, a longer length marks the selected clause.
void window_keys_from_event(WindowKeyState& state, const SDL_Event& e, std::vector<uint16_t>& out);
#endif
