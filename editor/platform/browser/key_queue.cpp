// The keyboard: keys typed ahead, filled by the page's key events, read by
// the BIOS and DOS key services.  Waiting for a key hands control back to
// the browser (Asyncify) until the page passes the next one on.
#include "platform/platform.h"
#include "platform/browser/browser_platform.h"
#include "platform/browser/dom_keys.h"
#include "platform/screen/host_line.h"

#include <emscripten.h>

#include <cstdio>

namespace {

// Room for a piece of text that a soft keyboard commits at once.
constexpr int queue_room = 512;
uint16_t queue[queue_room];
int head = 0, count = 0;
DomKeyState dom_state;
// The key and code of the event being passed on, as UTF-8, written here by
// the page.
char event_text[2][64];
// The editor waits in dos_read_char: for the answer to what it shows.
bool answer_wait = false;
uint32_t keys_read = 0;

// Resolves when the page has passed on a key event.
EM_ASYNC_JS(void, page_wait_for_key, (), { await Module.mibr.waitForKey(); });

uint16_t next_key() {
    while (count == 0) {
        // At rest: whatever the editor wrote (a save, the learned order)
        // goes to the drives and on to the browser's storage.
        std::fflush(nullptr);
        storage_store_changes();
        page_wait_for_key();
    }
    uint16_t key = queue[head];
    head = (head + 1) % queue_room;
    --count;
    ++keys_read;
    host_key_typed();
    return key;
}

int pass_on(const DomKeys& keys) {
    for (int i = 0; i < keys.count; ++i) keyboard_push(keys.keys[i]);
    return keys.claimed ? 1 : 0;
}

}  // namespace

void keyboard_push(uint16_t key) {
    if (count == queue_room) return;
    queue[(head + count) % queue_room] = key;
    ++count;
}

bool keyboard_room(int more) { return count + more <= queue_room; }

// A frame the LCD completed is painted before the editor waits or looks
// ahead.
uint16_t bios_read_key() {
    lcd_settle();
    return next_key();
}

uint16_t bios_peek_key() {
    lcd_settle();
    return count == 0 ? 0 : queue[head];
}

uint8_t dos_read_char() {
    lcd_settle();
    answer_wait = true;
    uint8_t c = static_cast<uint8_t>(next_key() & 0xFF);
    answer_wait = false;
    return c;
}

bool keyboard_waits_for_answer() { return answer_wait; }

uint32_t keyboard_keys_read() { return keys_read; }

void dos_flush_keyboard() {
    lcd_settle();
    head = count = 0;
}

// ---- called by the page ------------------------------------------------------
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
