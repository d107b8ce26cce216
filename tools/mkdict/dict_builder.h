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

// How much a candidate is worth keeping: how often the lexicon says it is
// written, plus a prior from the first source that holds it and its place
// in that source's line.  The prior is given as the lexicon word cost it is
// worth: SKK-JISYO.S and .M hold hand-picked common words, worth a common
// noun; .L a word the lexicon would call rare.
struct WorthModel {
    std::vector<long> source_cost = {5000, 5500, 8000, 11000};   // the last one for every later source
    double rank_decay = 0.7;      // each later place in a source's line
    double lexicon_factor = 1.0;
    double byte_exponent = 1.5;   // worth per byte^exponent decides
    // How much more written another source's first candidate must be than
    // the last source's for that source's order to lead a line.
    double lead_margin = 1.5;
};

// Sources in priority order.  Without a lexicon a stretch is filled in that
// order (each source's first candidates before its second ones) until it is
// full, and a line shows the earliest source's order; with one, each
// stretch keeps what is worth most per byte, and a line shows its
// candidates in the order of one of the sources (see order_for_display).
BuiltDictionary build_dictionary(const std::vector<Source>& sources, const Lexicon* lexicon = nullptr,
                                 const WorthModel& model = WorthModel());

}  // namespace dict
