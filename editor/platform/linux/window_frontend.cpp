// Placeholder until this front end is written: it never starts.
#include "platform/linux/frontend.h"

static bool no_start() { return false; }
static bool no_keys(bool) { return false; }
static void no_lcd() {}
static void no_mode(uint8_t) {}
static void no_stop() {}

const FrontEnd WindowFrontEnd = {"window", no_start, no_keys, no_lcd, no_mode, no_stop};
