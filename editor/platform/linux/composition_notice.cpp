// A session key (F1, F2, F3) pressed during a composition: the front ends
// that have somewhere to say so outside the LCD tell the user.
#include "platform/platform.h"

void host_composition_key_ignored() {}
