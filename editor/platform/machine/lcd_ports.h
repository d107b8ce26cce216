// The LCD controller's two ports on a host, inline, so that a refresh costs
// a store per byte and no call.  platform.h takes these definitions in
// place of its declarations when the build defines MIBR_INLINE_LCD_PORTS
// (every host does); a palmtop build keeps them out of line, as port
// instructions.
//
// A run of data writes does nothing but store its bytes: whether it
// completed a frame (wrote the last address) is found from where it began
// and where it ended, and the frame's work (the trace, the front end's
// picture) is done at the next write that selects another register, or as
// soon as anyone looks at the controller (lcd_settle: every read of its
// memory, every key read, every mode set).  Recorded writes go to a table
// of their own.
#pragma once

#include <cstdint>

struct LcdPortsRecord {
    // The controller's whole 11-bit address space.  The display shows the
    // first 1920 bytes; a byte written beyond them lands in the rest and is
    // never shown, so that a data write needs no bounds test.
    uint8_t memory[2048];
    uint32_t address;        // 11 bits
    // Where the data written since the frame work was last looked at
    // began: they are the bytes from here up to address, so a frame was
    // completed when they cover the last address.
    uint32_t run_start;
    uint8_t selected;        // register that data writes go to
    uint8_t interrupts_off;
    uint8_t recording;       // tests: every write is recorded
    uint32_t recorded;       // writes recorded, also those the table had no room for
};
extern LcdPortsRecord LcdPorts;

// Recorded writes, port << 16 | value << 8 | interrupts_off: room for 64
// refreshes.  An array of its own, which the compiler knows the
// controller's fields are not part of.
constexpr uint32_t lcd_record_room = 1u << 18;
extern uint32_t LcdPortRecord[lcd_record_room];

constexpr uint16_t lcd_select_port = 0x8011;
constexpr uint16_t lcd_value_port = 0x8010;
constexpr uint8_t lcd_low_register = 0x0A;
constexpr uint8_t lcd_high_register = 0x0B;
constexpr uint8_t lcd_data_register = 0x0C;
constexpr uint32_t lcd_last_address = 1919;

// The work of a completed frame: the trace line, the front end's picture.
void lcd_frame_complete();
// Does the work of the frame the data written since the last look
// completed, if they did.  Inline: every pixel row's address write asks.
inline void lcd_settle() {
    LcdPortsRecord& lcd = LcdPorts;
    if (lcd.address == lcd.run_start) return;
    // A run of 2048 writes or more comes back to where it began and is not
    // seen; the editor's runs are 30 bytes long.
    const uint32_t written = (lcd.address - lcd.run_start) & 0x7FF;
    const uint32_t to_last = (lcd_last_address - lcd.run_start) & 0x7FF;
    lcd.run_start = lcd.address;
    if (to_last < written) lcd_frame_complete();
}

inline void interrupts_disable() { LcdPorts.interrupts_off = 1; }
inline void interrupts_enable() { LcdPorts.interrupts_off = 0; }

inline void port_write(uint16_t port, uint8_t value) {
    LcdPortsRecord& lcd = LcdPorts;
    if (lcd.recording) {
        if (lcd.recorded < lcd_record_room)
            LcdPortRecord[lcd.recorded] = static_cast<uint32_t>(port) << 16 | static_cast<uint32_t>(value) << 8 |
                                       lcd.interrupts_off;
        ++lcd.recorded;
    }
    if (port == lcd_select_port) {
        if (value != lcd_data_register) lcd_settle();
        lcd.selected = value;
        return;
    }
    if (port != lcd_value_port) return;
    switch (lcd.selected) {
    case lcd_low_register:
        lcd_settle();
        lcd.address = (lcd.address & 0x700) | value;
        lcd.run_start = lcd.address;
        break;
    case lcd_high_register:
        lcd_settle();
        lcd.address = (lcd.address & 0xFF) | static_cast<uint32_t>(value & 7) << 8;
        lcd.run_start = lcd.address;
        break;
    case lcd_data_register: {
        const uint32_t at = lcd.address;
        lcd.memory[at] = value;
        lcd.address = (at + 1) & 0x7FF;
        break;
    }
    default:
        break;
    }
}
