// The keys typed ahead: a ring of fixed room, allocated once, each key
// marked with whether it came from a paste.  The keyboard services
// (keyboard.cpp) keep one; it has no other state.
#pragma once

#include <cstddef>
#include <cstdint>

// Room for the longest paste a document can take (16,000 bytes of text,
// two keys for a Shift-JIS character) several times over.
constexpr size_t key_queue_room = 1u << 16;

struct QueuedKey {
    uint16_t key;
    bool pasted;
};

// All zero at first, so that a queue of static storage costs the program
// file nothing.
struct KeyQueue {
    QueuedKey slots[key_queue_room] = {};
    size_t head = 0;  // the oldest key
    size_t count = 0;
    size_t unused = 0;  // slots kept out of the room
};

// How many keys the queue takes at most.
inline size_t key_queue_room_of(const KeyQueue& q) { return key_queue_room - q.unused; }

// Empty, with room for room keys (at most key_queue_room).
void key_queue_clear(KeyQueue& q, size_t room = key_queue_room);
// Adds a key at the back; false, and nothing added, when it is full.
bool key_queue_push(KeyQueue& q, QueuedKey k);
// The key at the front; the queue must not be empty.
const QueuedKey& key_queue_front(const KeyQueue& q);
// The i-th key from the front (i < count).
const QueuedKey& key_queue_at(const KeyQueue& q, size_t i);
// Removes the n keys at the front (all of them when fewer are queued).
void key_queue_drop(KeyQueue& q, size_t n);
// How many keys at the front came from a paste.
size_t key_queue_pasted_at_front(const KeyQueue& q);
