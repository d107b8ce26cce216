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

// Blocks of sixteen words, compared and reversed as a whole.
constexpr int block_words = 16;
constexpr int block_bytes = 8 * block_words;
static_assert(frame_bytes % block_bytes == 0, "the image is whole blocks");

// The bits of every byte of a block reversed at once, eight bytes to a
// word: three swaps (nibbles, pairs, single bits) with shifts and masks,
// which the compiler turns into vector instructions.  A table looked up
// byte by byte could not be.
inline void reverse_block(const uint8_t* in, uint8_t* out) {
    for (int i = 0; i < block_words; ++i) {
        uint64_t w;
        memcpy(&w, in + 8 * i, 8);
        w = ((w >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
        w = ((w >> 2) & 0x3333333333333333ull) | ((w & 0x3333333333333333ull) << 2);
        w = ((w >> 1) & 0x5555555555555555ull) | ((w & 0x5555555555555555ull) << 1);
        memcpy(out + 8 * i, &w, 8);
    }
}

// Whether a block differs from the image last sent: the words XORed and
// ORed together, again vector instructions.
inline bool block_changed(const uint8_t* now, const uint8_t* sent) {
    uint64_t differ = 0;
    for (int i = 0; i < block_words; ++i) {
        uint64_t a, b;
        memcpy(&a, now + 8 * i, 8);
        memcpy(&b, sent + 8 * i, 8);
        differ |= a ^ b;
    }
    return differ != 0;
}

// Brings sent_image and sent_reversed up to the image, block by block.
void reverse_changed_blocks() {
    for (int at = 0; at < frame_bytes; at += block_bytes) {
        if (!block_changed(FrameBuffer + at, sent_image + at)) continue;
        memcpy(sent_image + at, FrameBuffer + at, block_bytes);
        reverse_block(sent_image + at, sent_reversed + at);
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
    reverse_changed_blocks();
    for (int y = 0; y < screen_height; ++y) {
        // The address is set for every pixel row although the rows are
        // contiguous in the controller's memory.
        port_write_pairs(lcd_address_low, &row_addresses.value[y][0], 1);
        port_write_pairs(lcd_address_high, &row_addresses.value[y][1], 1);
        // The row's 30 bytes, each a pair of its own.
        port_write_pairs(lcd_write_data, sent_reversed + frame_stride * y, frame_stride);
    }
}
