// Placeholder until this file is written.
#include "dictionary/dict_files.h"

DictIndexRecord DictIndex;
FILE* DictFile = nullptr;
uint8_t* DictWindow = nullptr;
void open_dictionary() {}
