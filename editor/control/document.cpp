// Placeholder until this file is written.
#include "control/document.h"

void new_document() {}
void load_document() {}
int save_document() { return -1; }
