// Placeholder until this file is written.
#include "dictionary/dict_search.h"

WindowStateRecord WindowState;
char search_line[1024];
void load_window(int32_t, int32_t) {}
int16_t read_dict_byte() { return -1; }
char* read_dict_line(char*) { return nullptr; }
int32_t read_dict_line_at(char*, int32_t) { return -1; }
int32_t find_reading(const char*) { return -1; }
