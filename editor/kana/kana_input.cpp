// Placeholder until this file is written.
#include "kana/kana_input.h"

KanaInputLineRecord KanaInputLine;
void kana_input(uint8_t) {}
void append_kana(const char*, char) {}
void show_composition(const char*) {}
void toggle_katakana() {}
void widen_text(char*) {}
