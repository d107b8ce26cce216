// Placeholder until this file is written.
#include "kana/romaji_table.h"

const char RomajiTable[] = "";
char lookup_key[40];
char lookup_result[40];
const char* lookup_romaji(const char* r) { return r; }
