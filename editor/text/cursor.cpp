// Placeholder until this file is written.
#include "text/cursor.h"

void show_cursor() {}
void hide_cursor() {}
void draw_cursor_bar(int16_t, int16_t, int16_t) {}
void step_right() {}
void step_left() {}
void cursor_right() {}
void cursor_left() {}
void cursor_up() {}
void cursor_down() {}
void page_up() {}
void page_down() {}
void line_home() {}
void line_end() {}
void text_start() {}
void text_end() {}
void redraw_window(int16_t) {}
