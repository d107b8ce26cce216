// Placeholder until this file is written.
#include "text/editing.h"

void insert_text(const char*) {}
void delete_chars(int16_t) {}
void clip_line(int16_t) {}
void paste_line() {}
