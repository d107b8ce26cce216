// The LCD controller's two ports on a host, inline, so that a refresh costs
// a few stores per pixel row and no call.  platform.h takes these
// definitions in place of its declarations when the build defines
// MIBR_INLINE_LCD_PORTS (every host does); a palmtop build keeps them out
// of line, as port instructions.
//
// A run of pairs to the data register (port_write_pairs) is a block copy
// into the controller's memory, the address moved on once.  A data write
// that reaches the last address marks a frame as due; the frame's work (the
// trace, the front end's picture) is done once, at the next write that
// selects another register, or as soon as anyone looks at the controller
// (lcd_settle: every read of its memory, every key read, every mode set).
// Recorded writes go to a table of their own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct LcdPortsRecord {
    // The controller's whole 11-bit address space.  The display shows the
    // first 1920 bytes; a byte written beyond them lands in the rest and is
    // never shown, so that a data write needs no bounds test.
    uint8_t memory[2048];
    uint32_t address;        // 11 bits
    uint8_t frame_due;       // the last address written since the frame work was done
    uint8_t recording;       // tests: every write is recorded
    uint8_t selected;        // register that data writes go to
    uint8_t interrupts_off;
    uint32_t recorded;       // writes recorded, also those the table had no room for
};
extern LcdPortsRecord LcdPorts;
static_assert(offsetof(LcdPortsRecord, recording) == offsetof(LcdPortsRecord, frame_due) + 1,
              "an address pair tests the two flags at once");

// Whether a frame is due or the writes are recorded: the two flags side by
// side, read as one 16-bit load, so that an address pair asks once.
inline bool lcd_due_or_recording(const LcdPortsRecord& lcd) {
    uint16_t flags;
    std::memcpy(&flags, &lcd.frame_due, sizeof flags);
    return flags != 0;
}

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
    if (!lcd.frame_due) return;
    lcd.frame_due = 0;
    lcd_frame_complete();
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
        lcd.address = (lcd.address & 0x700) | value;
        break;
    case lcd_high_register:
        lcd.address = (lcd.address & 0xFF) | static_cast<uint32_t>(value & 7) << 8;
        break;
    case lcd_data_register: {
        const uint32_t at = lcd.address;
        lcd.memory[at] = value;
        if (at == lcd_last_address) lcd.frame_due = 1;
        lcd.address = (at + 1) & 0x7FF;
        break;
    }
    default:
        break;
    }
}

// The pairs one at a time, as the palmtop makes them: what a run does while
// the writes are recorded.  Out of line: only tests record.
void port_write_each_pair(uint8_t reg, const uint8_t* values, uint16_t count);

inline void port_write_pairs(uint8_t reg, const uint8_t* values, uint16_t count) {
    LcdPortsRecord& lcd = LcdPorts;
    if (reg != lcd_data_register) {
        // An address pair (every pixel row has two): one test for both
        // flags.  Selecting another register does the pending frame's
        // work; of the values, the last one stands.
        if (lcd_due_or_recording(lcd) || count == 0) {
            if (lcd.recording || count == 0) {
                port_write_each_pair(reg, values, count);
                return;
            }
            lcd_settle();
        }
        lcd.selected = reg;
        const uint8_t v = values[count - 1];
        if (reg == lcd_low_register)
            lcd.address = (lcd.address & 0x700) | v;
        else if (reg == lcd_high_register)
            lcd.address = (lcd.address & 0xFF) | static_cast<uint32_t>(v & 7) << 8;
        lcd.interrupts_off = 0;
        return;
    }
    if (lcd.recording || count == 0) {
        port_write_each_pair(reg, values, count);
        return;
    }
    // Selecting the data register does no frame work.
    lcd.selected = lcd_data_register;
    uint32_t at = lcd.address;
    if (at + count <= lcd_last_address) {
        // Short of the last address, as every pixel row but the last is:
        // no frame completed, no wrap.
        std::memcpy(lcd.memory + at, values, count);
        lcd.address = at + count;
        lcd.interrupts_off = 0;
        return;
    }
    // The run reaches the last address when it is no farther on than the
    // run is long.
    if (((lcd_last_address - at) & 0x7FF) < count) lcd.frame_due = 1;
    if (at + count <= sizeof lcd.memory) {
        std::memcpy(lcd.memory + at, values, count);
        at = (at + count) & 0x7FF;
    } else {
        // The address wraps round to 0 (every 2048 bytes of a long run).
        for (uint16_t i = 0; i < count; ++i) {
            lcd.memory[at] = values[i];
            at = (at + 1) & 0x7FF;
        }
    }
    lcd.address = at;
    lcd.interrupts_off = 0;   // enabled again after the last pair
}
