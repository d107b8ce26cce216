// Placeholder until this file is written.
#include "control/startup.h"

int editor_main(int, char**) { return 0; }
void alloc_text() {}
void check_machine() {}
uint16_t is_portfolio() { return 1; }
void enter_graphics_mode() {}
void restore_text_mode() {}
void reset_video_mode() {}
