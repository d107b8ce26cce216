// The cursor bar, cursor movement and the window over the text.
#pragma once

#include <cstdint>

constexpr int16_t redraw_all = 0;
constexpr int16_t redraw_from_cursor = 1;
constexpr int16_t redraw_from_above = 2;

void show_cursor();
void hide_cursor();
void draw_cursor_bar(int16_t x, int16_t y, int16_t on);
void step_right();
void step_left();
void cursor_right();
void cursor_left();
void cursor_up();
void cursor_down();
void page_up();
void page_down();
void line_home();
void line_end();
void text_start();
void text_end();
void redraw_window(int16_t mode);
