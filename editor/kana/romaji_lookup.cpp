// Looking up the characters typed for one syllable in the romaji table.
#include <cstring>

#include "display/char_codes.h"
#include "kana/romaji_table.h"

char lookup_key[40];
char lookup_result[40];

const char* lookup_romaji(const char* r) {
    // " " + r in upper case; r is one to three characters, the bound only
    // keeps a longer argument inside the buffer.
    size_t n = 0;
    lookup_key[n++] = ' ';
    for (const char* c = r; *c != '\0' && n < sizeof lookup_key - 1; ++c) {
        char ch = *c;
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        lookup_key[n++] = ch;
    }
    lookup_key[n] = '\0';

    const char* hit = std::strstr(RomajiTable, lookup_key);
    if (hit == nullptr) return r;                  // no key begins so
    const char* p = hit + n;
    if (!is_sjis_lead(static_cast<uint8_t>(*p))) return nullptr;  // a longer key

    size_t out = 0;
    while (is_sjis_lead(static_cast<uint8_t>(*p)) && p[1] != '\0' &&
           out + 2 < sizeof lookup_result) {
        lookup_result[out++] = p[0];
        lookup_result[out++] = p[1];
        p += 2;
    }
    lookup_result[out] = '\0';
    return lookup_result;
}
