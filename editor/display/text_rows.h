// Drawing one row of Shift-JIS text, every character in a 9-pixel cell.
#pragma once

#include <cstdint>

constexpr int16_t status_row = 6;     // the StatusRow: messages and kana input
constexpr int16_t whole_row_mode = 0;
constexpr int16_t cursor_mode = 1;

void draw_text_row(const uint8_t* text, int16_t count, int16_t row, int16_t mode);
void put_text_row(const uint8_t* text, int16_t count, int16_t row);
void clear_row_from_cursor(int16_t row);
