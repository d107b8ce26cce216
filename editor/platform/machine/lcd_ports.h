// The LCD controller's two ports on a host, inline, so that a refresh costs
// a few stores per pixel row and no call (but at its first pixel row, which
// does the last frame's work, and its last, which completes one).  platform.h takes these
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

// Byte n of the address, bits 8n to 8n + 7 (the address has 11 bits, so
// bytes 2 and 3 are always 0): an address pair stores the one byte it
// sets instead of masking the whole address.
inline uint8_t* lcd_address_byte(LcdPortsRecord& lcd, int n) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return reinterpret_cast<uint8_t*>(&lcd.address) + sizeof lcd.address - 1 - n;
#else
    return reinterpret_cast<uint8_t*>(&lcd.address) + n;
#endif
}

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
// the writes are recorded, and an address pair while a frame is due.  Out
// of line: only tests record, and a frame is due once a refresh.
void port_write_each_pair(uint8_t reg, const uint8_t* values, uint16_t count);
// A run to the data register, in bulk, for the runs that reach the last
// address or wrap (once a refresh) and those made while a frame is due:
// out of line.
void port_write_data_far(const uint8_t* values, uint16_t count);

// The common paths below are straight-line code: the rare cases leave
// through a call and return at once, so that the compiler can merge the
// flag tests of a pixel row's three runs and carry the address between
// them in a register.
inline void port_write_pairs(uint8_t reg, const uint8_t* values, uint16_t count) {
    LcdPortsRecord& lcd = LcdPorts;
    if (reg != lcd_data_register) {
        // An address pair (every pixel row has two): one test for both
        // flags.  A frame due is done by the select, pair by pair.
        if (lcd_due_or_recording(lcd) || count == 0) {
            port_write_each_pair(reg, values, count);
            return;
        }
        // Of the values, the last one stands: one byte of the address.
        lcd.selected = reg;
        const uint8_t v = values[count - 1];
        if (reg == lcd_low_register)
            *lcd_address_byte(lcd, 0) = v;
        else if (reg == lcd_high_register)
            *lcd_address_byte(lcd, 1) = static_cast<uint8_t>(v & 7);
        lcd.interrupts_off = 0;
        return;
    }
    // The same test as an address pair's, which the compiler then makes
    // once for a pixel row.  A frame due is no matter to a data run:
    // selecting the data register does no frame work.
    if (lcd_due_or_recording(lcd) || count == 0) {
        if (lcd.recording || count == 0) {
            port_write_each_pair(reg, values, count);
            return;
        }
        port_write_data_far(values, count);
        return;
    }
    const uint32_t at = lcd.address;
    if (at + count > lcd_last_address) {
        port_write_data_far(values, count);
        return;
    }
    // Short of the last address, as every pixel row but the last is: a
    // block copy, no frame completed, no wrap.
    std::memcpy(lcd.memory + at, values, count);
    lcd.address = at + count;
    lcd.selected = lcd_data_register;
    lcd.interrupts_off = 0;   // enabled again after the last pair
}
