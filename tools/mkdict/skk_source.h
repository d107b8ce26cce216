// Reading a dictionary in the SKK format ("reading /cand/cand/" lines,
// EUC-JP) into entries the editor can use.
#pragma once

#include <string>
#include <vector>

namespace dict {

struct Entry {
    std::string reading;                   // Shift-JIS
    std::vector<std::string> candidates;   // Shift-JIS, in the source's order, no duplicates
};

// What the rules took out of one source.
struct SourceStats {
    long lines = 0;                 // entry lines read
    long malformed = 0;             // lines that are no "reading /.../" entry
    long single_byte_first = 0;     // readings not starting with a double-byte character
    long unusable_readings = 0;     // other characters, or too long to be typed
    long empty_readings = 0;        // readings left without any candidate
    long candidates = 0;            // candidates kept
    long annotations = 0;           // candidates whose annotation was cut off
    long bracket_blocks = 0;        // okuri blocks [..] dropped
    long lisp = 0;                  // Lisp expressions dropped
    long not_drawable = 0;          // candidates with a character outside JIS X 0208 or without glyph
    long not_allowed = 0;           // candidates with a space, control character or broken code
    long too_long = 0;              // candidates over 255 bytes
};

struct Source {
    std::string name;
    std::vector<Entry> entries;   // in file order
    SourceStats stats;
};

// Parses one line (without its line end) into entry; returns false when the
// line gives no entry (comment, blank, or dropped by the rules; stats say
// which).
bool parse_skk_line(const std::string& line, Entry& entry, SourceStats& stats);

// Reads a whole SKK file; false when it cannot be read.
bool read_skk_file(const std::string& path, Source& source);

}  // namespace dict
