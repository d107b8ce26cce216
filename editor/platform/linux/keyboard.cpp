// The keyboard: a queue of keys typed ahead (scan code << 8 | ASCII byte),
// filled by the front end, read by the BIOS and DOS key services.
#include "platform/platform.h"
#include "platform/linux/frontend.h"
#include "platform/linux/linux_platform.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

namespace {

// Reads from an empty queue without a front end (unit tests) before the
// test program is stopped rather than left looping.
constexpr size_t missing_reads_limit = 1000;

std::deque<uint16_t> queue;
void (*key_observer)() = nullptr;
void (*exhausted_handler)() = nullptr;
size_t missing_reads = 0;
size_t missing_in_a_row = 0;

// The next key, waiting for the front end when none is typed ahead.
// 0 when a unit test queued too few keys.
uint16_t next_key(const char* reader) {
    while (queue.empty()) {
        const FrontEnd* fe = running_frontend();
        if (!fe) {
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
        if (!fe->poll_keys(true)) {
            if (std::strcmp(fe->name, "script") == 0)
                std::fputs("key script ended\n", stderr);
            else
                std::fprintf(stderr, "mibr: no more keys from the %s\n", fe->name);
            // The terminal went away (often just before its hang-up
            // arrives): what the user typed is kept as at a hang-up.
            if (std::strcmp(fe->name, "script") != 0) keep_unsaved_text();
            dos_exit(2);
        }
    }
    missing_in_a_row = 0;
    if (key_observer) key_observer();
    uint16_t key = queue.front();
    queue.pop_front();
    return key;
}

}  // namespace

void keyboard_push(uint16_t key) { queue.push_back(key); }

uint16_t bios_read_key() {
    uint16_t key = next_key("bios_read_key");
    trace_event("key %02X %02X", key >> 8, key & 0xFF);
    return key;
}

uint16_t bios_peek_key() { return queue.empty() ? 0 : queue.front(); }

uint8_t dos_read_char() {
    uint8_t c = static_cast<uint8_t>(next_key("dos_read_char") & 0xFF);
    trace_event("char %02X", c);
    return c;
}

void dos_flush_keyboard() {
    if (const FrontEnd* fe = running_frontend()) fe->poll_keys(false);
    size_t dropped = queue.size();
    queue.clear();
    trace_event("flush %zu", dropped);
}

void keyboard_set_observers(void (*on_key)(), void (*on_exhausted)()) {
    key_observer = on_key;
    exhausted_handler = on_exhausted;
}

void keyboard_clear() {
    queue.clear();
    missing_in_a_row = 0;
}

size_t keyboard_queued() { return queue.size(); }

size_t keyboard_missing_reads() { return missing_reads; }

void keyboard_reset_missing_reads() {
    missing_reads = 0;
    missing_in_a_row = 0;
}
