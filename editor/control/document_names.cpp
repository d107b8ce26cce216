// Placeholder until this file is written.
#include "control/document_names.h"

DocumentNamesRecord DocumentNames;
int check_arguments(int, char**) { return -1; }
const char* base_name_of(const char* s) { return s; }
int valid_base_name(const char*) { return 0; }
int bad_name_char(uint8_t) { return 0; }
int resolve_document() { return -1; }
int can_open(const char*) { return 0; }
