// Moving a committed candidate to the front of its dictionary line.
#pragma once

#include <cstdint>

void learn_candidate(const char* candidate);
void write_back(int16_t count);
