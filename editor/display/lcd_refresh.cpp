// Copying the screen image to the LCD controller.  The controller shows bit 0
// of a byte as its leftmost pixel, the image bit 7, so every byte goes over
// bit-reversed.  Each register/value pair is written with interrupts held
// off, so that no handler can come between the two writes.
#include "display/frame_buffer.h"

namespace {

// Each byte's bits in the controller's order, looked up rather than
// reversed bit by bit.
struct BitOrderTable {
    uint8_t reversed[256];
};

constexpr BitOrderTable make_bit_order() {
    BitOrderTable t = {};
    for (int b = 0; b < 256; ++b) {
        int r = 0;
        for (int i = 0; i < 8; ++i)
            if (b & (1 << i)) r |= 0x80 >> i;
        t.reversed[b] = static_cast<uint8_t>(r);
    }
    return t;
}

constexpr BitOrderTable bit_order = make_bit_order();

uint8_t reverse_bits(uint8_t b) { return bit_order.reversed[b]; }

void write_register(uint8_t reg, uint8_t value) {
    interrupts_disable();
    port_write(lcd_instruction_port, reg);
    port_write(lcd_data_port, value);
    interrupts_enable();
}

}  // namespace

void lcd_refresh() {
    for (int y = 0; y < screen_height; ++y) {
        // The address is set for every pixel row although the rows are
        // contiguous in the controller's memory.
        uint16_t a = static_cast<uint16_t>(frame_stride * y);
        write_register(lcd_address_low, static_cast<uint8_t>(a & 0xFF));
        write_register(lcd_address_high, static_cast<uint8_t>((a >> 8) & 7));
        for (int i = 0; i < frame_stride; ++i)
            write_register(lcd_write_data, reverse_bits(FrameBuffer[a + i]));
    }
}
