// Copying the screen image to the LCD controller.  The controller shows bit 0
// of a byte as its leftmost pixel, the image bit 7, so every byte goes over
// bit-reversed.  Each register/value pair is written with interrupts held
// off, so that no handler can come between the two writes.
#include "display/frame_buffer.h"

#include <cstring>

namespace {

// The bits of every byte of the image reversed at once, eight bytes to a
// word: three swaps (nibbles, pairs, single bits) with shifts and masks over
// the whole image, which the compiler turns into vector instructions.  A
// table looked up byte by byte could not be.
void reverse_bits(const uint8_t* in, uint8_t* out) {
    constexpr int words = frame_bytes / 8;
    for (int i = 0; i < words; ++i) {
        uint64_t w;
        memcpy(&w, in + 8 * i, 8);
        w = ((w >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((w & 0x0F0F0F0F0F0F0F0Full) << 4);
        w = ((w >> 2) & 0x3333333333333333ull) | ((w & 0x3333333333333333ull) << 2);
        w = ((w >> 1) & 0x5555555555555555ull) | ((w & 0x5555555555555555ull) << 1);
        memcpy(out + 8 * i, &w, 8);
    }
}

// One register/value pair: a run of one.
void write_register(uint8_t reg, uint8_t value) { port_write_pairs(reg, &value, 1); }

}  // namespace

void lcd_refresh() {
    uint8_t reversed[frame_bytes];
    reverse_bits(FrameBuffer, reversed);
    for (int y = 0; y < screen_height; ++y) {
        // The address is set for every pixel row although the rows are
        // contiguous in the controller's memory.
        uint16_t a = static_cast<uint16_t>(frame_stride * y);
        write_register(lcd_address_low, static_cast<uint8_t>(a & 0xFF));
        write_register(lcd_address_high, static_cast<uint8_t>((a >> 8) & 7));
        // The row's 30 bytes, each a pair of its own.
        port_write_pairs(lcd_write_data, reversed + a, frame_stride);
    }
}
