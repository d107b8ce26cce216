// The main key loop and the dispatch of ordinary characters.
#pragma once

#include <cstdint>

void main_loop();
void dispatch_char(uint8_t c);
