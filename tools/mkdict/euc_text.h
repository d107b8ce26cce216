// EUC-JP text of the SKK dictionaries turned into the Shift-JIS the editor
// keeps, refusing every character it cannot show.
#pragma once

#include <string>

namespace dict {

enum class TextResult {
    ok,
    not_drawable,   // a character outside JIS X 0208, or one with no glyph (7426h)
    not_allowed,    // a space, a slash, a control character or broken EUC-JP
};

// Converts a candidate: JIS X 0208 characters with a glyph, and printable
// ASCII (which the editor shows full-width).
TextResult candidate_to_sjis(const std::string& euc, std::string& sjis);

// Converts a reading: double-byte characters with a glyph, optionally ended
// by one lower-case ASCII letter (an okuri reading).  Any other single-byte
// character makes it not_allowed.
TextResult reading_to_sjis(const std::string& euc, std::string& sjis);

}  // namespace dict
