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
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <vector>

LcdPortsRecord LcdPorts = {};
uint32_t LcdPortRecord[lcd_record_room];

namespace {

uint8_t shown_image[video_memory_bytes];
bool shown_image_kept = false;
// The display memory as the last lcd_take_changed_bytes found it.
uint8_t taken_image[lcd_shown_bytes];

}  // namespace

// Runs from lcd_settle, which has already moved run_start up to address, so a front end that reads
// lcd_memory inside lcd_changed does not set off the same frame again.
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
    // Pixel (10, 2) is bit 2 of byte 2 * 30 + 1 = 61.
    return (LcdPorts.memory[y * 30 + x / 8] >> (x % 8)) & 1;
}

void lcd_blank() {
    // Settling before the wipe lets the front end see a finished frame while its bytes are still
    // there.
    lcd_settle();
    std::memset(LcdPorts.memory, 0, sizeof LcdPorts.memory);
}

void lcd_reset() {
    LcdPortsRecord& lcd = LcdPorts;
    std::memset(lcd.memory, 0, sizeof lcd.memory);
    lcd.address = 0;
    lcd.selected = 0;
    lcd.interrupts_off = 0;
    lcd.frame_due = 0;
    shown_image_kept = false;
}

void lcd_keep_shown_image() {
    lcd_settle();
    std::memcpy(shown_image, LcdPorts.memory, sizeof shown_image);
    shown_image_kept = true;
}

void lcd_forget_shown_image() { shown_image_kept = false; }

const uint8_t* lcd_final_image() { return shown_image_kept ? shown_image : lcd_memory(); }

namespace {

// Bit b set where byte b of the two pixel rows (30 bytes) differ: two
// overlapping 16-byte compares where the processor has them.
uint32_t differing_bytes(const uint8_t* a, const uint8_t* b) {
#if defined(__SSE2__)
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + 14));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + 14));
    const uint32_t same = static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0))) |
                          static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, b1))) << 14;
    return ~same & ((1u << lcd_row_bytes) - 1);
#else
    uint32_t differ = 0;
    for (uint32_t i = 0; i < lcd_row_bytes; ++i)
        if (a[i] != b[i]) differ |= 1u << i;
    return differ;
#endif
}

}  // namespace

void lcd_take_changed_bytes(uint32_t changed[lcd_shown_bytes / lcd_row_bytes]) {
    lcd_settle();
    constexpr uint32_t pixel_rows = lcd_shown_bytes / lcd_row_bytes;
    // A text row (nine pixel rows) at a time: most keys change one or two
    // of them, and a row that is the same is passed over with one compare.
    for (uint32_t first = 0; first < pixel_rows; first += 9) {
        const uint32_t rows = first + 9 <= pixel_rows ? 9 : pixel_rows - first;
        uint8_t* before = taken_image + first * lcd_row_bytes;
        const uint8_t* now = LcdPorts.memory + first * lcd_row_bytes;
        if (std::memcmp(now, before, rows * lcd_row_bytes) == 0) {
            std::memset(changed + first, 0, sizeof(uint32_t) * rows);
            continue;
        }
        for (uint32_t k = 0; k < rows; ++k)
            changed[first + k] = differing_bytes(now + k * lcd_row_bytes, before + k * lcd_row_bytes);
        std::memcpy(before, now, rows * lcd_row_bytes);
    }
}

void port_write_each_pair(uint8_t reg, const uint8_t* values, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        interrupts_disable();
        port_write(lcd_select_port, reg);
        port_write(lcd_value_port, values[i]);
        interrupts_enable();
    }
}

void port_write_data_far(const uint8_t* values, uint16_t count) {
    LcdPortsRecord& lcd = LcdPorts;
    lcd.selected = lcd_data_register;
    uint32_t at = lcd.address;
    // The run reaches the last address when it is no farther on than the
    // run is long.
    if (((lcd_last_address - at) & 0x7FF) < count) lcd.frame_due = 1;
    for (uint16_t done = 0; done < count;) {
        // Up to the end of the address space, where the address wraps
        // round to 0 (every 2048 bytes of a long run).
        const uint32_t room = sizeof lcd.memory - at;
        const uint32_t left = static_cast<uint32_t>(count - done);
        const uint32_t n = left < room ? left : room;
        std::memcpy(lcd.memory + at, values + done, n);
        at = (at + n) & 0x7FF;
        done = static_cast<uint16_t>(done + n);
    }
    lcd.address = at;
    lcd.interrupts_off = 0;
}

void test_record_ports(bool on) {
    LcdPorts.recording = on ? 1 : 0;
    // Stopping leaves the count, so the writes can still be read afterwards.
    if (on) LcdPorts.recorded = 0;
}

// The vector is static and refilled by each call, so a reference from an earlier call changes with
// it.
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
        // 80100501h unpacks to port 8010h, value 05h, interrupts off.
        writes.push_back({static_cast<uint16_t>(w >> 16), static_cast<uint8_t>(w >> 8), (w & 1) != 0});
    }
    return writes;
}
