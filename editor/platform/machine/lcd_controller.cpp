// The Portfolio's LCD controller behind ports 8011h (register select) and
// 8010h (data): registers 0Ah and 0Bh set an 11-bit display address, each
// byte written through 0Ch is stored there and the address moves on.
#include "platform/platform.h"
#include "platform/machine/lcd_ports.h"
#include "platform/frontend.h"
#include "platform/machine/lcd_controller.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

LcdPortsRecord LcdPorts = {};
uint32_t LcdPortRecord[lcd_record_room];

namespace {

uint8_t shown_image[video_memory_bytes];
bool shown_image_kept = false;
// The display memory as the last lcd_take_changed_bytes found it.
uint8_t taken_image[lcd_shown_bytes];

}  // namespace

void lcd_frame_complete() {
    trace_event("frame");
    if (const FrontEnd* fe = running_frontend()) fe->lcd_changed();
}

const uint8_t* lcd_memory() {
    lcd_settle();
    return LcdPorts.memory;
}

int lcd_pixel(int x, int y) {
    lcd_settle();
    if (x < 0 || x >= 240 || y < 0 || y >= 64) return 0;
    return (LcdPorts.memory[y * 30 + x / 8] >> (x % 8)) & 1;
}

void lcd_blank() {
    lcd_settle();
    std::memset(LcdPorts.memory, 0, sizeof LcdPorts.memory);
}

void lcd_reset() {
    LcdPortsRecord& lcd = LcdPorts;
    std::memset(lcd.memory, 0, sizeof lcd.memory);
    lcd.address = 0;
    lcd.selected = 0;
    lcd.interrupts_off = 0;
    lcd.run_start = 0;
    shown_image_kept = false;
}

void lcd_keep_shown_image() {
    lcd_settle();
    std::memcpy(shown_image, LcdPorts.memory, sizeof shown_image);
    shown_image_kept = true;
}

void lcd_forget_shown_image() { shown_image_kept = false; }

const uint8_t* lcd_final_image() { return shown_image_kept ? shown_image : lcd_memory(); }

void lcd_take_changed_bytes(uint32_t changed[lcd_shown_bytes / lcd_row_bytes]) {
    lcd_settle();
    std::memset(changed, 0, sizeof(uint32_t) * (lcd_shown_bytes / lcd_row_bytes));
    // A key changes a few dozen bytes of the 1920: whole blocks are
    // compared first, then the words of a block that differs.
    constexpr uint32_t block = 64;
    for (uint32_t b = 0; b < lcd_shown_bytes; b += block) {
        if (std::memcmp(LcdPorts.memory + b, taken_image + b, block) == 0) continue;
        for (uint32_t i = b; i < b + block; i += 8) {
            uint64_t now, before;
            std::memcpy(&now, LcdPorts.memory + i, 8);
            std::memcpy(&before, taken_image + i, 8);
            if (now == before) continue;
            for (uint64_t differ = now ^ before; differ != 0;) {
                const uint32_t byte = static_cast<uint32_t>(__builtin_ctzll(differ)) / 8;  // little-endian
                const uint32_t j = i + byte;
                changed[j / lcd_row_bytes] |= 1u << (j % lcd_row_bytes);
                differ &= ~(uint64_t{0xFF} << (8 * byte));
            }
            std::memcpy(taken_image + i, &now, 8);
        }
    }
}

void test_record_ports(bool on) {
    LcdPorts.recording = on ? 1 : 0;
    if (on) LcdPorts.recorded = 0;
}

const std::vector<PortWrite>& test_port_writes() {
    static std::vector<PortWrite> writes;
    const LcdPortsRecord& lcd = LcdPorts;
    if (lcd.recorded > lcd_record_room) {
        std::fprintf(stderr, "more port writes than the record holds: %u\n", lcd.recorded);
        std::abort();
    }
    writes.clear();
    for (uint32_t i = 0; i < lcd.recorded; ++i) {
        const uint32_t w = LcdPortRecord[i];
        writes.push_back({static_cast<uint16_t>(w >> 16), static_cast<uint8_t>(w >> 8), (w & 1) != 0});
    }
    return writes;
}
