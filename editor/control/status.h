// The StatusRow texts: shown and cleared; the size readout, the limit
// message and the help screen.
#pragma once

// Draws s (NUL-terminated Shift-JIS) on the StatusRow in whole-row mode.
void show_status(const char* s);
// Blanks the StatusRow and refreshes the LCD.
void clear_status();

void show_size();
void limit_message();
void show_help();
