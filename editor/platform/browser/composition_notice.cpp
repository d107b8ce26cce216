// A session key (F1, F2, F3) pressed during a composition: the page tells
// the user.
#include "platform/platform.h"

void host_composition_key_ignored() {}
