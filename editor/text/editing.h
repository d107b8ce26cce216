// Every change to the document: insertion, deletion, line copy, cut, paste.
#pragma once

#include <cstddef>
#include <cstdint>

void insert_text(const char* s);
// The same for n bytes that may hold NUL bytes (a pasted line).
void insert_bytes(const uint8_t* s, size_t n);
void delete_chars(int16_t count);
void clip_line(int16_t copy_only);
void paste_line();
