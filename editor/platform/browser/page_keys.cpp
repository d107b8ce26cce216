// Keys that come from the page's own controls rather than keyboard events:
// the buttons of its key bar, named as the key script names them, and the
// text a phone's keyboard commits into the page's input field.
#include "platform/frontend.h"
#include "platform/encoding/text_keys.h"
#include "platform/screen/host_line.h"
#include "platform/keys/key_script.h"

#include <emscripten.h>

namespace {

// Where the page writes text to type, as UTF-8.
char text_buffer[1024];

}  // namespace

// ---- called by the page ------------------------------------------------------
extern "C" {

EMSCRIPTEN_KEEPALIVE char* browser_text_buffer() { return text_buffer; }

// Presses the key that the key script calls name ("F2", "Space",
// "Ctrl+E"); 0 for a name it does not know.
EMSCRIPTEN_KEEPALIVE int browser_press_key(const char* name) {
    uint16_t key = key_of_name(name);
    if (key) keyboard_push(key);
    return key ? 1 : 0;
}

// Types text that a soft keyboard committed; returns how many of its
// characters have no key and no Shift-JIS form and were left out (-1 when
// the keys did not fit the type-ahead room and none were typed).
EMSCRIPTEN_KEEPALIVE int browser_type_text(const char* utf8) {
    text_buffer[sizeof text_buffer - 1] = 0;
    TextKeys typed = keys_of_text(utf8);
    if (!keyboard_room(typed.keys.size())) return -1;
    for (uint16_t key : typed.keys) keyboard_push(key);
    host_text_left_out(typed.left_out, typed.first_left_out);
    return typed.left_out;
}

}  // extern "C"
