// Start-up and shutdown of the editor.
#pragma once

#include <cstdint>

constexpr uint8_t graphics_mode = 5;
constexpr uint8_t text_mode = 3;

// The program entry: start-up sequence, main loop, shutdown.  Returns the
// exit status of a normal quit (0); failures end the program themselves.
int editor_main(int argc, char** argv);

void alloc_text();
void check_machine();
uint16_t is_portfolio();
void enter_graphics_mode();
void restore_text_mode();
void reset_video_mode();
