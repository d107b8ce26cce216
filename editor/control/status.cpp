// Placeholder until this file is written.
#include "control/status.h"

void show_status(const char*) {}
void clear_status() {}
void show_size() {}
void limit_message() {}
void show_help() {}
