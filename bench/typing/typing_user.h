// A user typing Japanese lines into the editor: romaji, conversion and
// commit, and, with prediction on, the offered word taken whenever the
// screen shows it.  The user sees only what the LCD shows.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace typing {

// One piece of a line as the user types it.
enum class Kind { space, ascii, kana, katakana, kanji, symbol, other };

struct Piece {
    Kind kind;
    std::u32string text;     // as the screen shows it
    std::string sjis;        // its Shift-JIS bytes
    std::string reading;     // hiragana, Shift-JIS (kana, katakana, kanji)
};

struct Line {
    std::u32string text;
    std::vector<Piece> pieces;
    std::vector<bool> boundary;   // a word ends before character i (size text + 1)
    int words = 0;
};

// What the user reads off the LCD.
struct Screen {
    std::u32string status;   // the status row's 26 cells
};

struct Counts {
    long keys = 0;
    long characters = 0;     // the lines' characters and their line ends
    long words = 0;
    long words_picked = 0;   // words taken from a row
    long picks = 0;
    long other_characters = 0;  // typed as an input method's character
};

// The editor's side: press keys (a batch is typed at once) and see the
// screen once the editor waits again.
struct Keyboard {
    std::function<void(const std::vector<uint16_t>&)> press;
    std::function<Screen()> screen;
};

// Romaji of a hiragana reading (Shift-JIS) by the editor's own table;
// false when a kana has no key.
bool romaji_of(const std::string& reading, std::string& keys);
// The key that types a symbol on its own (、 is ","), 0 for none.
char key_of_symbol(const std::string& sjis_char);

void type_line(const Line& line, bool prediction, const Keyboard& kb, Counts& counts);

}  // namespace typing
