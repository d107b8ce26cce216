/*
 * A ring in which head and count alone say which slots are live, so clearing and dropping leave
 * the slots untouched.
 */
#include "platform/machine/key_queue.h"

void key_queue_clear(KeyQueue& q, size_t room) {
    q.head = 0;
    q.count = 0;
    q.unused = room < key_queue_room ? key_queue_room - room : 0;
}

bool key_queue_push(KeyQueue& q, QueuedKey k) {
    if (q.count >= key_queue_room_of(q)) return false;
    // With head 65535 and count 1, the key wraps round to slot 0.
    q.slots[(q.head + q.count) % key_queue_room] = k;
    ++q.count;
    return true;
}

const QueuedKey& key_queue_at(const KeyQueue& q, size_t i) { return q.slots[(q.head + i) % key_queue_room]; }

const QueuedKey& key_queue_front(const KeyQueue& q) { return key_queue_at(q, 0); }

void key_queue_drop(KeyQueue& q, size_t n) {
    // Without this limit the unsigned count would wrap to a huge value.
    if (n > q.count) n = q.count;
    q.head = (q.head + n) % key_queue_room;
    q.count -= n;
}

size_t key_queue_pasted_at_front(const KeyQueue& q) {
    size_t n = 0;
    while (n < q.count && key_queue_at(q, n).pasted) ++n;
    return n;
}
