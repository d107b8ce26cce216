// The browser's drives live in one folder of Emscripten's file system,
// kept in IndexedDB.
#include "platform/frontend.h"

std::string machine_root() { return "/mibr"; }
