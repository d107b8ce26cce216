// Merging SKK sources into the editor's dictionary: one stretch per first
// character of a reading, each within the window's size, filled by priority.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skk_source.h"

namespace dict {

struct StretchReport {
    std::uint16_t key = 0;        // Shift-JIS of the first character
    long readings_kept = 0;
    long readings_dropped = 0;    // readings none of whose candidates fitted
    long candidates_kept = 0;
    long candidates_dropped = 0;  // candidates that did not fit
    std::size_t bytes = 0;
    bool dropped = false;         // the whole stretch: too many first characters
};

struct BuiltDictionary {
    std::string dic;
    std::string idx;
    std::vector<StretchReport> stretches;   // in key order, the dropped ones too
    long lines = 0;
};

// Sources in priority order: what an earlier source holds goes in first.
BuiltDictionary build_dictionary(const std::vector<Source>& sources);

}  // namespace dict
