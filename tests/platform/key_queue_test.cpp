// The queue of keys typed ahead: order kept across the end of its ring,
// its room, and the run of pasted keys at its front.
#include <gtest/gtest.h>

#include <memory>

#include "platform/machine/key_queue.h"

namespace {

std::unique_ptr<KeyQueue> fresh(size_t room = key_queue_room) {
    auto q = std::make_unique<KeyQueue>();
    key_queue_clear(*q, room);
    return q;
}

TEST(KeyQueue, KeepsOrderWhereTheRingWrapsAround) {
    auto q = fresh();
    // Move the front close to the end of the slots, then queue past it.
    for (size_t i = 0; i < key_queue_room - 3; ++i) ASSERT_TRUE(key_queue_push(*q, {1, false}));
    key_queue_drop(*q, key_queue_room - 3);
    for (uint16_t k = 0; k < 10; ++k) ASSERT_TRUE(key_queue_push(*q, {static_cast<uint16_t>(0x1E00 + k), k % 2 == 0}));
    ASSERT_EQ(q->count, 10u);
    for (uint16_t k = 0; k < 10; ++k) {
        EXPECT_EQ(key_queue_front(*q).key, 0x1E00 + k);
        EXPECT_EQ(key_queue_front(*q).pasted, k % 2 == 0);
        key_queue_drop(*q, 1);
    }
    EXPECT_EQ(q->count, 0u);
}

TEST(KeyQueue, AFullQueueTakesNothingMore) {
    auto q = fresh(3);
    EXPECT_TRUE(key_queue_push(*q, {1, false}));
    EXPECT_TRUE(key_queue_push(*q, {2, false}));
    EXPECT_TRUE(key_queue_push(*q, {3, false}));
    EXPECT_FALSE(key_queue_push(*q, {4, false}));
    EXPECT_EQ(q->count, 3u);
    key_queue_drop(*q, 1);
    EXPECT_TRUE(key_queue_push(*q, {4, false}));
    EXPECT_EQ(key_queue_at(*q, 2).key, 4);
    // A room asked beyond the slots is the slots.
    key_queue_clear(*q, key_queue_room * 2);
    EXPECT_EQ(key_queue_room_of(*q), key_queue_room);
    EXPECT_EQ(q->count, 0u);
}

TEST(KeyQueue, CountsOnlyThePastedKeysAtTheFront) {
    auto q = fresh();
    EXPECT_EQ(key_queue_pasted_at_front(*q), 0u);
    key_queue_push(*q, {1, true});
    key_queue_push(*q, {2, true});
    key_queue_push(*q, {3, false});
    key_queue_push(*q, {4, true});
    EXPECT_EQ(key_queue_pasted_at_front(*q), 2u);
    key_queue_drop(*q, 2);
    EXPECT_EQ(key_queue_pasted_at_front(*q), 0u);
    key_queue_drop(*q, 5);  // more than there are
    EXPECT_EQ(q->count, 0u);
}

}  // namespace
