// The page's key events, passed on to the keyboard: the page writes the
// event's key and code here as UTF-8 and calls browser_key_down or
// browser_key_up.
#include "platform/frontend.h"
#include "platform/browser/dom_keys.h"

#include <emscripten.h>

namespace {

DomKeyState dom_state;
char event_text[2][64];

int pass_on(const DomKeys& keys) {
    for (int i = 0; i < keys.count; ++i) keyboard_push(keys.keys[i]);
    return keys.claimed ? 1 : 0;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE char* browser_event_text(int which) { return event_text[which & 1]; }

// 1 when the event is the editor's (the page then keeps the browser's own
// action from it).
EMSCRIPTEN_KEEPALIVE int browser_key_down(int modifiers) {
    event_text[0][63] = event_text[1][63] = 0;
    return pass_on(dom_key_down(dom_state, event_text[0], event_text[1], modifiers));
}

EMSCRIPTEN_KEEPALIVE int browser_key_up() {
    event_text[0][63] = event_text[1][63] = 0;
    return pass_on(dom_key_up(dom_state, event_text[0], event_text[1]));
}

}  // extern "C"
