// Converting composed kana to kanji: the candidate walk and the dialogue.
#pragma once

#include <cstdint>

constexpr int16_t following_candidate = 0;
constexpr int16_t first_candidate = 1;
constexpr int16_t previous_candidate = 2;
// 40 bytes and a NUL: the longest composition fits whole when it is shown
// and committed unconverted.
constexpr int conversion_result_size = 41;

struct CandidateWalkerRecord {
    char candidate_line[1024];
    char* candidate_cursor;
    int32_t next_line_pos;
    char candidate[256];
};
extern CandidateWalkerRecord CandidateWalker;

char* get_candidate(const char* reading, int16_t mode);
// get_candidate taking only candidates of at most max_bytes bytes: longer
// ones are passed over in every mode, as are fields without a closing "/".
// get_candidate itself takes at most dict_candidate_size - 1 bytes.
char* get_candidate_within(const char* reading, int16_t mode, int max_bytes);
// Where the candidate get_candidate_within last gave stands among the
// candidates of its dictionary line that fit max_bytes: *place from 1 (0
// when none is current) of *count.  Only the line in hand is counted: the
// dictionary is not read again (a reading continued on further lines counts
// each line apart).
void candidate_place(int max_bytes, int16_t* place, int16_t* count);
uint8_t convert();
