// The Portfolio's LCD controller behind ports 8011h (register select) and
// 8010h (data): registers 0Ah and 0Bh set an 11-bit display address, each
// byte written through 0Ch is stored there and the address moves on.
#include "platform/platform.h"
#include "platform/shared/host.h"
#include "platform/shared/shared_platform.h"

#include <cstring>
#include <vector>

namespace {

constexpr uint16_t select_port = 0x8011;
constexpr uint16_t data_port = 0x8010;
constexpr uint8_t address_low_register = 0x0A;
constexpr uint8_t address_high_register = 0x0B;
constexpr uint8_t data_register = 0x0C;
constexpr uint16_t last_address = video_memory_bytes - 1;

struct Controller {
    uint8_t memory[video_memory_bytes];
    uint16_t address;   // 11 bits
    uint8_t selected;   // register that data writes go to
};
Controller lcd = {};

uint8_t shown_image[video_memory_bytes];
bool shown_image_kept = false;

bool interrupts_off = false;
bool recording = false;
std::vector<PortWrite>& recorded() {
    static std::vector<PortWrite> writes;
    return writes;
}

void write_data(uint8_t value) {
    switch (lcd.selected) {
    case address_low_register:
        lcd.address = static_cast<uint16_t>((lcd.address & 0x700) | value);
        break;
    case address_high_register:
        lcd.address = static_cast<uint16_t>((lcd.address & 0xFF) | (value & 7) << 8);
        break;
    case data_register: {
        uint16_t at = lcd.address;
        lcd.address = (lcd.address + 1) & 0x7FF;
        if (at > last_address) break;  // beyond the display memory
        lcd.memory[at] = value;
        if (at == last_address) {
            trace_event("frame");
            host_lcd_frame_complete();
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

void port_write(uint16_t port, uint8_t value) {
    if (recording) recorded().push_back({port, value, interrupts_off});
    if (port == select_port)
        lcd.selected = value;
    else if (port == data_port)
        write_data(value);
}

void interrupts_disable() { interrupts_off = true; }
void interrupts_enable() { interrupts_off = false; }

const uint8_t* lcd_memory() { return lcd.memory; }

int lcd_pixel(int x, int y) {
    if (x < 0 || x >= 240 || y < 0 || y >= 64) return 0;
    return (lcd.memory[y * 30 + x / 8] >> (x % 8)) & 1;
}

void lcd_blank() { std::memset(lcd.memory, 0, sizeof lcd.memory); }

void lcd_reset() {
    lcd = Controller{};
    shown_image_kept = false;
    interrupts_off = false;
}

void lcd_keep_shown_image() {
    std::memcpy(shown_image, lcd.memory, sizeof shown_image);
    shown_image_kept = true;
}

void lcd_forget_shown_image() { shown_image_kept = false; }

const uint8_t* lcd_final_image() { return shown_image_kept ? shown_image : lcd.memory; }

void test_record_ports(bool on) {
    recording = on;
    if (on) recorded().clear();
}

const std::vector<PortWrite>& test_port_writes() { return recorded(); }
