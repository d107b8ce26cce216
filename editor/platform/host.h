// What the shared parts of the platform ask of the host they run on.  Each
// host (linux/, browser/) defines these once.
#pragma once

#include <string>

// The LCD controller has just taken the last byte of its memory: a whole
// frame is there to be shown.
void host_lcd_frame_complete();

// The host folder that holds one folder per drive letter.
std::string machine_root();

// Appends one line to the host's event trace, when there is one.
void trace_event(const char* format, ...);
