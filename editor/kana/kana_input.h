// The kana input line on the StatusRow.
#pragma once

#include <cstdint>

constexpr int kana_text_size = 41;     // 40 bytes and a NUL
constexpr int kana_pieces = 40;

struct KanaInputLineRecord {
    char kana_text[kana_text_size];
    uint16_t kana_bytes;
    uint16_t kana_count;
    uint16_t kana_start[kana_pieces];
    char kana_key[kana_pieces];
    char composition[kana_text_size];
    // 1 while kana_input reads keys (a composition or its conversion is
    // open), so that the host can tell where a key it types will land.
    uint16_t open;
};
extern KanaInputLineRecord KanaInputLine;

void kana_input(uint8_t first);
void append_kana(const char* s, char key);
void show_composition(const char* s);
// show_composition with the words prediction offers for kana after it, as
// many as fit the row.
void show_composition_row(const char* s, const char* kana);
void toggle_katakana();
// Widens a string of at most 17 bytes in place; s must hold twice that.
void widen_text(char* s);
