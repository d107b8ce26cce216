// The dictionary files: the index in memory, the dictionary open for update,
// the window block.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int dict_index_capacity = 100;
constexpr int32_t dict_window_bytes = 26624;   // 26 x 1024
constexpr int dict_line_size = 1024;           // a line with its LF and NUL
constexpr int dict_candidate_size = 256;

struct DictRecord {
    uint16_t key;      // lead byte * 256 + trail byte
    int32_t offset;    // where the key's stretch begins in jisyo.dic
};

struct DictIndexRecord {
    DictRecord records[dict_index_capacity];
    int16_t dict_index_count;
};

extern DictIndexRecord DictIndex;
extern FILE* DictFile;
extern uint8_t* DictWindow;

void open_dictionary();
