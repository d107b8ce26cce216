// The 240x64 one-bit screen image and its copy to the LCD controller.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr int16_t screen_width = 240;
constexpr int16_t screen_height = 64;
constexpr int16_t frame_stride = 30;          // bytes per pixel row
constexpr int16_t frame_bytes = 1920;
constexpr int16_t text_row_bytes = 270;       // 9 pixel rows of one text row

// The image lives in video memory (segment B000h); bit 7 of a byte is its
// leftmost pixel, 1 is ink.
inline uint8_t* const FrameBuffer = VideoMemory;

// LCD controller ports and registers.
constexpr uint16_t lcd_instruction_port = 0x8011;
constexpr uint16_t lcd_data_port = 0x8010;
constexpr uint8_t lcd_address_low = 0x0A;
constexpr uint8_t lcd_address_high = 0x0B;
constexpr uint8_t lcd_write_data = 0x0C;

void lcd_refresh();
// Inline: the cursor bar is nine of them.  A pixel outside the screen is
// ignored.
inline void set_pixel(uint16_t x, uint16_t y, uint16_t on) {
    const uint16_t row = y & 0xFF;
    if (x >= screen_width || row >= screen_height) return;
    uint8_t& byte = FrameBuffer[row * frame_stride + x / 8];
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
    if ((on & 0xFF) != 0)
        byte |= mask;
    else
        byte &= static_cast<uint8_t>(~mask);
}
void clear_row_span(int16_t row, int16_t column, int16_t count);
void clear_text_row(int16_t row);
// 0: text rows 0-4 move down to 1-5, rows 0 and 6 blanked.
// 1: text rows 1-5 move up to 0-4.  Anything else: nothing.
void scroll_text_area(int16_t direction);
