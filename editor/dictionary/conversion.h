// Converting composed kana to kanji: the candidate walk and the dialogue.
#pragma once

#include <cstdint>

constexpr int16_t following_candidate = 0;
constexpr int16_t first_candidate = 1;
constexpr int16_t previous_candidate = 2;
constexpr int conversion_result_size = 40;

struct CandidateWalkerRecord {
    char candidate_line[1024];
    char* candidate_cursor;
    int32_t next_line_pos;
    char candidate[256];
};
extern CandidateWalkerRecord CandidateWalker;

char* get_candidate(const char* reading, int16_t mode);
uint8_t convert();
