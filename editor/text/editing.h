// Every change to the document: insertion, deletion, line copy, cut, paste.
#pragma once

#include <cstdint>

void insert_text(const char* s);
void delete_chars(int16_t count);
void clip_line(int16_t copy_only);
void paste_line();
