// Merging SKK sources into the editor's dictionary: one stretch per first
// character of a reading, each within the window's size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lexicon.h"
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

// How much a candidate is worth keeping: a prior from the source that holds
// it (S and M are hand-picked common words) and its place in that source's
// line, plus how often the lexicon says it is written.
struct WorthModel {
    std::vector<double> source_prior = {1.0, 0.5, 0.1, 0.02};   // the last one for every later source
    double rank_decay = 0.5;        // each later place in a source's line
    double lexicon_factor = 1.0;
};

// Sources in priority order.  Without a lexicon a stretch is filled in that
// order (each source's first candidates before its second ones) until it is
// full; with one, each stretch keeps what is worth most per byte.  Either
// way a line keeps its candidates in the sources' order.
BuiltDictionary build_dictionary(const std::vector<Source>& sources, const Lexicon* lexicon = nullptr,
                                 const WorthModel& model = WorthModel());

}  // namespace dict
