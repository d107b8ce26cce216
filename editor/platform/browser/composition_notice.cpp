// A session key (F1, F2, F3) pressed during a composition: the bell, and
// the host's line says how to go on.
#include "platform/platform.h"
#include "platform/screen/host_line.h"

void host_composition_key_ignored() { host_message("Enter or Esc ends the composition first", true); }
