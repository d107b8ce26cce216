// The emulated LCD controller as the hosts read it.
#pragma once

#include <cstdint>
#include <vector>

// The controller's 1920 bytes: 30 per pixel row, bit 0 of each byte is its
// leftmost pixel.
const uint8_t* lcd_memory();
// The LCD as pixels: 1 when (x, y) is inked.
int lcd_pixel(int x, int y);
constexpr uint32_t lcd_shown_bytes = 1920;
constexpr uint32_t lcd_row_bytes = 30;
// Which bytes of the display memory differ from what the last call found
// (the first call: from a blank memory): bit b of changed[y] for byte b of
// pixel row y.  For the one reader that keeps a picture of its own (the
// terminal's text), so that it reads again only what changed.
void lcd_take_changed_bytes(uint32_t changed[lcd_shown_bytes / lcd_row_bytes]);
// LCD controller state, reset to a blank memory at address 0.
void lcd_reset();
// Blanks the display memory, as a mode switch does.
void lcd_blank();
// Keeps what the LCD shows as the image of the program's end (the switch
// back to text mode is about to blank it), or forgets it.
void lcd_keep_shown_image();
void lcd_forget_shown_image();
// The image to save when the program ends: the one kept when graphics mode
// was left, else what the controller holds now.
const uint8_t* lcd_final_image();

// Port writes as tests record them.
struct PortWrite {
    uint16_t port;
    uint8_t value;
    bool interrupts_off;  // whether interrupts were disabled at the write
};
// Starts (clearing what was recorded) or stops recording port writes.
void test_record_ports(bool on);
const std::vector<PortWrite>& test_port_writes();
