// The browser's drives live in one folder of Emscripten's file system,
// kept in IndexedDB.
#include "platform/host.h"

std::string machine_root() { return "/mibr"; }
