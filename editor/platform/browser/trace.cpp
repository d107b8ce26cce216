// The event trace is a tool of the Linux tests; a page keeps none.
#include "platform/host.h"

void trace_event(const char*, ...) {}
