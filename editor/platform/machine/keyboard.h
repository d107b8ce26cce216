// The keyboard as unit tests drive it, beside what platform/frontend.h
// gives the front ends.
#pragma once

#include <cstddef>

// Observers: on_key runs before every key is handed out, on_exhausted when
// a read finds the queue empty without a front end to ask.
void keyboard_set_observers(void (*on_key)(), void (*on_exhausted)());
// Without a front end: called when the editor wants a key and none is
// queued; it may push keys (keyboard_push) and returns whether it did.
void keyboard_set_supplier(bool (*supplier)());
// Forgets every key typed ahead.
void keyboard_clear();
size_t keyboard_queued();
// Reads that found no key and no front end to ask (unit tests).
size_t keyboard_missing_reads();
void keyboard_reset_missing_reads();
