// The built-in romaji-to-kana table and its look-up.
#pragma once

extern const char RomajiTable[];
constexpr int romaji_entries = 232;

extern char lookup_key[40];
extern char lookup_result[40];

// lookup_result when r spells an entry; nullptr when r begins a longer key;
// r itself when no key begins with r.
const char* lookup_romaji(const char* r);
