// The BIOS and DOS keyboard services over one queue of keys typed ahead
// (scan code << 8 | ASCII byte), filled by the front end.
//
// A paste is typed literally.  Its keys are marked in the queue; while the
// editor reads them the kana input is off, so that ASCII goes in as ASCII
// and not as romaji, and it is on again (if it was) before the next key of
// the user's own.  An open composition is ended first, with an Enter, as
// the user would end it.  A paste never answers a question: when the editor
// waits on "press a key" (its limit message, a prompt, the help), the rest
// of the paste is left out, counted on the host's line, and the key is
// the user's.
#include "platform/machine/keyboard.h"
#include "platform/platform.h"
#include "platform/frontend.h"
#include "platform/machine/key_queue.h"
#include "platform/screen/host_line.h"
#include "platform/screen/key_guide.h"
#include "platform/keys/pc_keys.h"
#include "platform/encoding/text_keys.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Reads from an empty queue without a front end (unit tests) before the
// test program is stopped rather than left looping.
constexpr size_t missing_reads_limit = 1000;

KeyQueue queue;
// The keys of a paste are being read: the kana mode to give back after them.
bool literal = false;
uint16_t kana_mode_before = 0;
bool composition_ended = false;  // the Enter that ends it was handed out
void (*key_observer)() = nullptr;
void (*exhausted_handler)() = nullptr;
bool (*key_supplier)() = nullptr;
size_t missing_reads = 0;
size_t missing_in_a_row = 0;
// The editor waits in dos_read_char: for the answer to what it shows.
bool answer_wait = false;
uint32_t keys_read = 0;

// The paste's keys are read: the kana mode is as the user left it.
void end_literal() {
    if (!literal) return;
    if (uint16_t* kana = editor_state_seen().kana_mode) *kana = kana_mode_before;
    literal = false;
}

// The characters of the pasted keys among the first n queued, for the
// count of what a paste left out.
int pasted_characters(size_t n) {
    std::vector<uint16_t> keys;
    for (size_t i = 0; i < n; ++i)
        if (key_queue_at(queue, i).pasted) keys.push_back(key_queue_at(queue, i).key);
    return static_cast<int>(characters_of_keys(keys.data(), keys.size()));
}

// Drops the n pasted keys at the front, counting their characters as left out.
void drop_pasted(size_t n) {
    if (n == 0) return;
    const int characters = pasted_characters(n);
    key_queue_drop(queue, n);
    host_paste_cut(characters);
}

// The next key, waiting for the front end when none is typed ahead; a
// question (answer_wanted) is never answered by a paste.  0 when a unit
// test queued too few keys.
uint16_t next_key(const char* reader, bool answer_wanted = false) {
    // A question while a paste is being typed is the limit message: the
    // character just typed did not go in either.
    if (answer_wanted && literal) host_paste_cut(1);
    // A frame the LCD completed is shown before the editor waits.
    lcd_settle();
    for (;;) {
        if (answer_wanted) drop_pasted(key_queue_pasted_at_front(queue));
        if (queue.count == 0 || !key_queue_front(queue).pasted) end_literal();
        if (queue.count) break;
        const FrontEnd* fe = running_frontend();
        if (!fe) {
            if (key_supplier && key_supplier()) continue;
            if (exhausted_handler) exhausted_handler();
            ++missing_reads;
            std::fprintf(stderr, "%s: no key queued for the test\n", reader);
            if (++missing_in_a_row >= missing_reads_limit) {
                std::fprintf(stderr, "%s: keys read %zu times from an empty queue, giving up\n",
                             reader, missing_in_a_row);
                std::abort();
            }
            return 0;
        }
        if (!fe->poll_keys(true)) host_keys_ended(*fe);
    }
    missing_in_a_row = 0;
    if (key_observer) key_observer();
    const bool pasted = key_queue_front(queue).pasted;
    if (pasted && !literal) {
        const EditorStateSeen& editor = editor_state_seen();
        if (editor.composition_open && *editor.composition_open && !composition_ended) {
            composition_ended = true;
            return pc_keys::enter;
        }
        composition_ended = false;
        if (editor.kana_mode) {
            kana_mode_before = *editor.kana_mode;
            *editor.kana_mode = 0;
        }
        literal = true;
    }
    uint16_t key = key_queue_front(queue).key;
    if (!pasted) {
        host_key_typed();
        // A key other editors save or quit with, read by the editing loop
        // (which ignores it): the host's line tells the editor's own.
        const uint16_t* composing = editor_state_seen().composition_open;
        if (!answer_wanted && !(composing && *composing) && is_other_editors_key(key))
            host_message(other_editors_key_hint, false);
    }
    key_queue_drop(queue, 1);
    ++keys_read;
    return key;
}

}  // namespace

void keyboard_push(uint16_t key) { key_queue_push(queue, {key, false}); }

bool keyboard_room(size_t count) { return queue.count + count <= key_queue_room_of(queue); }

void keyboard_set_room(size_t keys) { key_queue_clear(queue, keys); }

void keyboard_paste(const char* utf8, size_t n) {
    TextKeys typed = keys_of_pasted_text(utf8, n);
    size_t fitted = 0;
    while (fitted < typed.keys.size() && key_queue_push(queue, {typed.keys[fitted], true})) ++fitted;
    if (typed.left_out) host_text_left_out(typed.left_out, typed.first_left_out);
    // What the room cannot take is left out as a paste's rest is at a
    // question.
    if (fitted < typed.keys.size())
        host_paste_cut(static_cast<int>(characters_of_keys(typed.keys.data() + fitted, typed.keys.size() - fitted)));
}

bool keyboard_holds_paste() { return literal || (queue.count && key_queue_front(queue).pasted); }

uint16_t bios_read_key() {
    uint16_t key = next_key("bios_read_key");
    trace_event("key %02X %02X", key >> 8, key & 0xFF);
    return key;
}

uint16_t bios_peek_key() {
    lcd_settle();
    return queue.count ? key_queue_front(queue).key : 0;
}

uint8_t dos_read_char() {
    answer_wait = true;
    uint8_t c = static_cast<uint8_t>(next_key("dos_read_char", true) & 0xFF);
    answer_wait = false;
    trace_event("char %02X", c);
    return c;
}

bool keyboard_waits_for_answer() { return answer_wait; }

uint32_t keyboard_keys_read() { return keys_read; }

void dos_flush_keyboard() {
    lcd_settle();
    if (const FrontEnd* fe = running_frontend()) fe->poll_keys(false);
    const size_t dropped = queue.count;
    if (const int pasted = pasted_characters(dropped)) host_paste_cut(pasted);
    key_queue_drop(queue, dropped);
    end_literal();
    trace_event("flush %zu", dropped);
}

void keyboard_set_observers(void (*on_key)(), void (*on_exhausted)()) {
    key_observer = on_key;
    exhausted_handler = on_exhausted;
}

void keyboard_set_supplier(bool (*supplier)()) { key_supplier = supplier; }

void keyboard_clear() {
    key_queue_drop(queue, queue.count);
    literal = false;
    composition_ended = false;
    missing_in_a_row = 0;
}

size_t keyboard_queued() { return queue.count; }

size_t keyboard_missing_reads() { return missing_reads; }

void keyboard_reset_missing_reads() {
    missing_reads = 0;
    missing_in_a_row = 0;
}
