// The document's name: checked at start-up, kept in three forms.
#pragma once

#include <cstdint>

constexpr int arg_name_size = 80;
constexpr int base_name_size = 14;

struct DocumentNamesRecord {
    char arg_name[arg_name_size];    // the first argument as typed
    char base_name[base_name_size];  // after its last backslash or colon
    char save_name[arg_name_size];   // what load and save use
};
extern DocumentNamesRecord DocumentNames;

int check_arguments(int argc, char** argv);   // 0, or -1 after its message
const char* base_name_of(const char* s);
int valid_base_name(const char* s);           // 0 valid, -1 not
int bad_name_char(uint8_t c);                 // -1 forbidden, 0 allowed
int resolve_document();                       // -1 new document, 0 existing file
int can_open(const char* path);               // 1 or 0
