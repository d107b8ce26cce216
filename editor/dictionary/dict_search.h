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

void load_window(int32_t start, int32_t end);
int16_t read_dict_byte();
char* read_dict_line(char* out);
int32_t read_dict_line_at(char* out, int32_t pos);
int32_t find_reading(const char* reading);
