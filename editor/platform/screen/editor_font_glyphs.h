// The look-up that reads the LCD back as text, built from the font the
// editor draws with.
#pragma once

#include "platform/screen/lcd_text.h"

// Reads the whole font the editor opens (the first of c:, a: and
// d:\font\elisa100.fnt, as the editor looks for it), the level-2 kanji it
// reads from the file included; false when there is none.
bool lcd_glyphs_from_editor_font(LcdGlyphs& glyphs);
