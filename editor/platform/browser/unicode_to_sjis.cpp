// The Shift-JIS form of a character a soft keyboard commits.
#include "platform/browser/typed_text.h"

int unicode_to_sjis(uint32_t, uint8_t*) { return 0; }
