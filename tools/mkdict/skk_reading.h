// The reading SKK files a word under, from the word as written and its
// reading in katakana (as a morphological lexicon gives them): plain
// hiragana, or for a kanji stem with a kana ending the stem's reading and
// the first romaji letter of the ending (書き, カキ: かk and 書).
#pragma once

#include <string>

namespace dict {

// surface and katakana are Shift-JIS.  Fills reading and candidate
// (Shift-JIS) and returns true when the surface holds a kanji and the
// reading fits it; false for kana-only words and readings that do not match
// the written kana.
bool skk_reading(const std::string& surface, const std::string& katakana, std::string& reading,
                 std::string& candidate);

}  // namespace dict
