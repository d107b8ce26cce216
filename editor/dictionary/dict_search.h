// The dictionary window and the search for a reading.
#pragma once

#include <cstdint>

struct WindowStateRecord {
    int32_t window_start;
    int32_t window_end;
    int32_t dict_pos;
    int32_t line_pos;
};
extern WindowStateRecord WindowState;
extern char search_line[1024];

// The window holds at most dict_window_bytes and only what the file holds:
// a stretch that runs past the end of the file, or past the window's room,
// leaves window_end where the bytes read end.
void load_window(int32_t start, int32_t end);
int16_t read_dict_byte();
// out must have room for dict_line_size bytes: a longer line is copied as
// far as that room goes (1023 bytes and the NUL) and read on to its LF.
char* read_dict_line(char* out);
int32_t read_dict_line_at(char* out, int32_t pos);
int32_t find_reading(const char* reading);

// Empties the window and sets the read positions to 0, as at start-up.
void reset_window();
