// The LCD controller's two ports on a host, inline, so that a refresh costs
// a store per byte and no call.  platform.h takes these definitions in
// place of its declarations when the build defines MIBR_INLINE_LCD_PORTS
// (every host does); a palmtop build keeps them out of line, as port
// instructions.
#pragma once

#include <cstdint>

struct LcdPortsRecord {
    // The controller's whole 11-bit address space.  The display shows the
    // first 1920 bytes; a byte written beyond them lands in the rest and is
    // never shown, so that a data write needs no bounds test.
    uint8_t memory[2048];
    uint16_t address;        // 11 bits
    uint8_t selected;        // register that data writes go to
    uint8_t interrupts_off;
    uint8_t recording;       // every write is recorded: all go the long way
};
extern LcdPortsRecord LcdPorts;

constexpr uint16_t lcd_select_port = 0x8011;
constexpr uint16_t lcd_value_port = 0x8010;
constexpr uint8_t lcd_data_register = 0x0C;
constexpr uint16_t lcd_last_address = 1919;

// Every write the inline path does not take: the address registers, a
// recorded run, another port.
void lcd_port_write_slow(uint16_t port, uint8_t value);
// The byte at the last address was written: the frame is complete.
void lcd_frame_taken();

inline void interrupts_disable() { LcdPorts.interrupts_off = 1; }
inline void interrupts_enable() { LcdPorts.interrupts_off = 0; }

inline void port_write(uint16_t port, uint8_t value) {
    if (LcdPorts.recording == 0) {
        if (port == lcd_select_port) {
            LcdPorts.selected = value;
            return;
        }
        if (port == lcd_value_port && LcdPorts.selected == lcd_data_register) {
            const uint16_t at = LcdPorts.address;
            LcdPorts.memory[at] = value;
            LcdPorts.address = static_cast<uint16_t>((at + 1) & 0x7FF);
            if (at == lcd_last_address) lcd_frame_taken();
            return;
        }
    }
    lcd_port_write_slow(port, value);
}
