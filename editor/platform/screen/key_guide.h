// What a host tells a newcomer beside the LCD: the keys that save, quit and
// help, and, while the editor's help screen is up, what its rows mean in
// English (the LCD keeps the palmtop's own help, in Japanese).  Also the
// hint for the keys other editors save or quit with, which the editor
// ignores.  Text only: each host places it (the terminal's rows under the
// picture, the window's title, the page's line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// How a host names the F-keys: as they are, or with the terminal's Alt+digit
// that stands for each (Alt+1 ... Alt+9, Alt+0 for F10).
enum class KeyNames { none, function_keys, with_alt_digits };

// The key names in the longest form that fits columns; empty when none
// fits (or names is none).
std::string key_guide(KeyNames names, int columns);

// Whether the editor shows its help screen now: it waits for a character
// (the help waits for any key) while nothing of its own is on the status
// row (its prompts and the limit message are there).
bool help_screen_up();

// The help title on the host's line while the help is up.
extern const char help_guide_title[];

// The six rows of key bindings of the help screen, in English, each at
// most columns wide; with_alt_digits names the Alt+digit beside an F-key.
std::vector<std::string> help_in_english(KeyNames names, int columns);
// The same bindings on one line, in short words: "F2 save, F3 quit, ...".
std::string help_in_one_line(KeyNames names);
// The help in English on at most lines lines of columns: a binding's row
// each where there are enough, else the bindings one after the other,
// what does not fit cut with "…".
std::vector<std::string> help_in_lines(KeyNames names, int columns, int lines);

// The line the host shows for a key that other editors save or quit with
// (Ctrl+S, Ctrl+X, Ctrl+Q, Ctrl+O, Ctrl+W): "F2 saves, F3 quits, F1 shows
// the keys".  The editor gives these keys no meaning; the key itself is
// passed on as it is and does nothing.
extern const char other_editors_key_hint[];
bool is_other_editors_key(uint16_t key);
