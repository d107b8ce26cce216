// Placeholder until this file is written.
#include "dictionary/conversion.h"

CandidateWalkerRecord CandidateWalker;
char* get_candidate(const char*, int16_t) { return nullptr; }
uint8_t convert() { return 0; }
