// Placeholder until this file is written.
#include "dictionary/learning.h"

void learn_candidate(const char*) {}
void write_back(int16_t) {}
