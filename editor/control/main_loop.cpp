// Placeholder until this file is written.
#include "control/main_loop.h"

void main_loop() {}
void dispatch_char(uint8_t) {}
