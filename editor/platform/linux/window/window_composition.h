// What the input method is composing, drawn over the LCD where the editor's
// cursor bar stands, in the editor's own glyphs: underlined, with the input
// method's cursor as a bar and the clause it converts inverted.  It is only
// a picture: the editor gets the text when the input method commits it.
#pragma once

#include <string>

// The text being composed (UTF-8, "" when none), the input method's cursor
// in characters (-1 when it gives none) and the clause it has selected,
// drawn inverted (start -1: none).  True when that changed what is drawn.
bool window_composition_set(const std::string& utf8, int cursor, int clause_start = -1, int clause_length = 0);
// Lays the composition out from the cell of the cursor bar (x and y as
// the editor keeps them: 9 pixels a cell, 9 a row); a cursor on the status
// row keeps it there, else it runs on through the text rows.
void window_composition_place(int cursor_x, int cursor_y);
// Whether the composition covers LCD pixel (x, y), and if so its ink.
bool window_composition_covers(int x, int y, bool& ink);
