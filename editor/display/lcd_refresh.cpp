// Copying the screen image to the LCD controller.  The controller shows bit 0
// of a byte as its leftmost pixel, the image bit 7, so every byte goes over
// bit-reversed.  Each register/value pair is written with interrupts held
// off, so that no handler can come between the two writes.
#include "display/frame_buffer.h"

#include <cstring>

namespace {

// The image as last sent and its bits reversed (3,840 bytes of static
// memory).  A refresh still sends the whole image; these only spare it
// reversing the bytes that did not change.  The values sent depend on
// FrameBuffer alone and every block is checked against it on every
// refresh, so nothing that changes the LCD or the image behind the
// refresh's back (a mode set blanking both) can leave them stale.  Both
// start as zeros, which agree.
alignas(64) uint8_t sent_image[frame_bytes];
alignas(64) uint8_t sent_reversed[frame_bytes];

// Blocks of sixteen words, compared as a whole.
constexpr int block_words = 16;
constexpr int block_bytes = 8 * block_words;
constexpr int blocks = frame_bytes / block_bytes;
static_assert(frame_bytes % block_bytes == 0, "the image is whole blocks");
// Up to this many changed blocks are gone over word by word, more are
// reversed whole.  A cursor bar's nine bytes fall in at most four.
constexpr int few_blocks = 4;

// The bits of every byte of a word reversed at once: three swaps (nibbles,
// pairs, single bits) with shifts and masks.  Over a whole block the
// compiler turns them into vector instructions; a table looked up byte by
// byte could not be.
inline uint64_t reversed_bytes(uint64_t w) {
    w = ((w >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
    w = ((w >> 2) & 0x3333333333333333ull) | ((w & 0x3333333333333333ull) << 2);
    w = ((w >> 1) & 0x5555555555555555ull) | ((w & 0x5555555555555555ull) << 1);
    return w;
}

inline uint64_t word_at(const uint8_t* p) {
    uint64_t w;
    memcpy(&w, p, 8);
    return w;
}

// Whether a block differs from the image last sent: the words XORed and
// ORed together, again vector instructions.
inline bool block_changed(const uint8_t* now, const uint8_t* sent) {
    uint64_t differ = 0;
    for (int i = 0; i < block_words; ++i) differ |= word_at(now + 8 * i) ^ word_at(sent + 8 * i);
    return differ != 0;
}

// A changed block kept anew, every word reversed.
inline void keep_whole_block(int at) {
    for (int i = 0; i < block_words; ++i) {
        const uint64_t w = word_at(FrameBuffer + at + 8 * i);
        const uint64_t r = reversed_bytes(w);
        memcpy(sent_image + at + 8 * i, &w, 8);
        memcpy(sent_reversed + at + 8 * i, &r, 8);
    }
}

// A changed block kept anew, only its changed words reversed.
inline void keep_changed_words(int at) {
    for (int i = 0; i < block_words; ++i) {
        const uint64_t w = word_at(FrameBuffer + at + 8 * i);
        if (w == word_at(sent_image + at + 8 * i)) continue;
        const uint64_t r = reversed_bytes(w);
        memcpy(sent_image + at + 8 * i, &w, 8);
        memcpy(sent_reversed + at + 8 * i, &r, 8);
    }
}

// Brings sent_image and sent_reversed up to the image.
void keep_what_changed() {
    int16_t changed[blocks];   // where the changed blocks start
    int count = 0;
    for (int at = 0; at < frame_bytes; at += block_bytes)
        if (block_changed(FrameBuffer + at, sent_image + at)) changed[count++] = static_cast<int16_t>(at);
    if (count <= few_blocks) {
        for (int i = 0; i < count; ++i) keep_changed_words(changed[i]);
    } else {
        for (int i = 0; i < count; ++i) keep_whole_block(changed[i]);
    }
}

// Each pixel row's address as its two register values, low and high, made
// when the program is compiled: a run of one is handed a value that is
// already in memory.
struct RowAddresses {
    uint8_t value[screen_height][2];
    constexpr RowAddresses() : value() {
        for (int y = 0; y < screen_height; ++y) {
            const int a = frame_stride * y;
            value[y][0] = static_cast<uint8_t>(a & 0xFF);
            value[y][1] = static_cast<uint8_t>((a >> 8) & 7);
        }
    }
};
constexpr RowAddresses row_addresses;

}  // namespace

void lcd_refresh() {
    keep_what_changed();
    for (int y = 0; y < screen_height; ++y) {
        // The address is set for every pixel row although the rows are
        // contiguous in the controller's memory.
        port_write_pairs(lcd_address_low, &row_addresses.value[y][0], 1);
        port_write_pairs(lcd_address_high, &row_addresses.value[y][1], 1);
        // The row's 30 bytes, each a pair of its own.
        port_write_pairs(lcd_write_data, sent_reversed + frame_stride * y, frame_stride);
    }
}
