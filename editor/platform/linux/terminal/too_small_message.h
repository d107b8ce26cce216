// What a terminal too small for the picture shows instead: the size needed
// and how to leave.
#pragma once

#include <string>

std::string too_small_message(int needed_cols, int needed_rows, int cols, int rows);
