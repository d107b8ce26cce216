// Text that is not on the LCD drawn as the LCD would draw it: each
// character as the 8x8 glyph of the editor's font, so that a host can show
// what an input method is composing in the editor's own letters.
#pragma once

#include <cstdint>
#include <vector>

// The glyphs of UTF-8 text, one per character, row 0 in the high byte and
// bit 7 of a row its leftmost pixel.  ASCII shows in its full-width form as
// the LCD shows it (a space as the ideographic space); a character the font
// has no glyph for, or a byte that is not UTF-8, shows as the mark 〓.
std::vector<uint64_t> glyphs_of_text(const char* utf8, const std::vector<uint8_t>& font);
