// The Portfolio's LCD controller behind ports 8011h (register select) and
// 8010h (data): registers 0Ah and 0Bh set an 11-bit display address, each
// byte written through 0Ch is stored there and the address moves on.
#include "platform/platform.h"
#include "platform/shared/lcd_ports.h"
#include "platform/shared/host.h"
#include "platform/shared/shared_platform.h"

#include <cstring>
#include <vector>

// Keeps the controller's state in one record that both the inline port_write and the code here
// change. Writes that the inline path passes on are recorded if asked for, then either select a
// register or go to write_data, which acts on the register selected before. Storing the byte at
// the last display address reports a finished frame. A kept copy of the display can stand in for
// live memory until it is forgotten or the controller is reset.
LcdPortsRecord LcdPorts = {};

namespace {

constexpr uint8_t address_low_register = 0x0A;
constexpr uint8_t address_high_register = 0x0B;

uint8_t shown_image[video_memory_bytes];
bool shown_image_kept = false;

std::vector<PortWrite>& recorded() {
    static std::vector<PortWrite> writes;
    return writes;
}

void write_data(uint8_t value) {
    LcdPortsRecord& lcd = LcdPorts;
    switch (lcd.selected) {
    case address_low_register:
        // Only the low byte changes: address 0x512 with value 0x34 becomes 0x534.
        lcd.address = static_cast<uint16_t>((lcd.address & 0x700) | value);
        break;
    case address_high_register:
        lcd.address = static_cast<uint16_t>((lcd.address & 0xFF) | (value & 7) << 8);
        break;
    case lcd_data_register: {
        const uint16_t at = lcd.address;
        // The mask wraps 2047 to 0, which keeps the index inside the 2048 bytes of memory.
        lcd.address = (lcd.address + 1) & 0x7FF;
        lcd.memory[at] = value;   // beyond the display memory: never shown
        // Tests the address just written, 63 * 30 + 29, the last byte of the bottom pixel row.
        if (at == lcd_last_address) lcd_frame_taken();
        break;
    }
    default:
        break;
    }
}

}  // namespace

void lcd_frame_taken() {
    trace_event("frame");
    host_lcd_frame_complete();
}

void lcd_port_write_slow(uint16_t port, uint8_t value) {
    if (LcdPorts.recording) recorded().push_back({port, value, LcdPorts.interrupts_off != 0});
    if (port == lcd_select_port)
        LcdPorts.selected = value;
    else if (port == lcd_value_port)
        write_data(value);
}

const uint8_t* lcd_memory() { return LcdPorts.memory; }

int lcd_pixel(int x, int y) {
    if (x < 0 || x >= 240 || y < 0 || y >= 64) return 0;
    return (LcdPorts.memory[y * 30 + x / 8] >> (x % 8)) & 1;
}

void lcd_blank() { std::memset(LcdPorts.memory, 0, sizeof LcdPorts.memory); }

void lcd_reset() {
    const uint8_t recording = LcdPorts.recording;
    LcdPorts = LcdPortsRecord{};
    // Recording outlives a reset, so a test can switch it on first.
    LcdPorts.recording = recording;
    shown_image_kept = false;
}

void lcd_keep_shown_image() {
    std::memcpy(shown_image, LcdPorts.memory, sizeof shown_image);
    shown_image_kept = true;
}

void lcd_forget_shown_image() { shown_image_kept = false; }

const uint8_t* lcd_final_image() { return shown_image_kept ? shown_image : LcdPorts.memory; }

void test_record_ports(bool on) {
    LcdPorts.recording = on ? 1 : 0;
    // Switching off keeps the list, so that it can still be read afterwards.
    if (on) recorded().clear();
}

const std::vector<PortWrite>& test_port_writes() { return recorded(); }
