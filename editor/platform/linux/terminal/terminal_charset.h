// The terminal's character set, from the locale: the text picture and the
// host's rows are written, and typed text is read, in EUC-JP or Shift-JIS
// under a locale of that set, through iconv; in UTF-8 under every other.
// A locale whose set is neither (LANG=C over ssh to a UTF-8 terminal, say)
// keeps UTF-8, and the host's line says it is assumed.  The conversion
// stands at the terminal's two edges, so that nothing else in the front
// end knows of it.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>

// The character set that LC_ALL, LC_CTYPE or LANG (the first one set)
// names, as nl_langinfo(CODESET) gives it under that locale; the name's
// own ".set" part when the system lacks the locale; "" when none is set.
std::string locale_character_set();

enum class TerminalEncoding { utf8, euc_jp, shift_jis };
// The set the terminal is written in for a locale's set: EUC-JP and the
// Shift-JIS family by their names, UTF-8 for every other; *assumed when
// UTF-8 stands in for a set that is not UTF-8.
TerminalEncoding terminal_encoding_for(const std::string& character_set, bool* assumed);

class TerminalCharset {
public:
    TerminalCharset() = default;
    ~TerminalCharset();
    TerminalCharset(const TerminalCharset&) = delete;
    TerminalCharset& operator=(const TerminalCharset&) = delete;
    // Takes the encoding; false when iconv lacks it (UTF-8 is then kept).
    bool use(TerminalEncoding encoding);
    bool converts() const { return to_ != reinterpret_cast<iconv_t>(-1); }
    // UTF-8 output in the terminal's set: escape sequences (ASCII) stay as
    // they are; a character the set lacks becomes 〓 (two columns) or "?".
    std::string out(const std::string& utf8);
    // Bytes read from the terminal as UTF-8, appended to utf8; a character
    // cut off at the end of a read is kept for the next, a byte that
    // begins none becomes U+FFFD.
    void in(const char* bytes, size_t n, std::string& utf8);

private:
    iconv_t to_ = reinterpret_cast<iconv_t>(-1);    // UTF-8 to the terminal's
    iconv_t from_ = reinterpret_cast<iconv_t>(-1);  // the terminal's to UTF-8
    std::string held_;  // the start of a character cut off at a read's end
};
