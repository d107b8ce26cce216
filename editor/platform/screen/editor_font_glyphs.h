// The look-up that reads the LCD back as text, built from the font the
// editor draws with.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/screen/lcd_text.h"

// The bytes of the font the editor opens (the first of c:, a: and
// d:\font\elisa100.fnt, as the editor looks for it), 8 per glyph in glyph
// order; false when there is none.
bool read_editor_font(std::vector<uint8_t>& font);

// The look-up of the whole font the editor opens, the level-2 kanji it
// reads from the file included; false when there is none.
bool lcd_glyphs_from_editor_font(LcdGlyphs& glyphs);
