// The StatusRow texts: shown and cleared; the size readout, the limit
// message and the help screen.
#pragma once

#include <cstdint>

// Draws s (NUL-terminated Shift-JIS) on the StatusRow in whole-row mode.
void show_status(const char* s);
// Blanks the StatusRow and refreshes the LCD.
void clear_status();

void show_size();
void limit_message();
void show_help();

// The size readout for a text of text_length bytes (closing CR LF
// included), NUL-terminated, into out (size_text_bytes at least).
constexpr int size_text_bytes = 40;
void size_text(char* out, uint16_t text_length);

// The help screen's rows, one per text row 0 to 6.
constexpr int16_t help_row_count = 7;
extern const char* const HelpRows[help_row_count];
