// The event trace is a tool of the Linux tests; a page keeps none.
#include "platform/frontend.h"

void trace_event(const char*, ...) {}
