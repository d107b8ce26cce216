// A frequency signal for SKK's candidates from a morphological lexicon in
// MeCab's source form (mecab-ipadic's *.csv, EUC-JP): every row a written
// form with its word cost (lower is more common) and its katakana reading.
#pragma once

#include <string>
#include <vector>

namespace dict {

// One row as SKK would file it, and how often it is written.
struct LexiconWord {
    std::string reading;     // Shift-JIS
    std::string candidate;
    double weight;
};

struct Lexicon {
    // The rows in file order; a word has a row for each inflected form and
    // part of speech, and its weight is their sum.
    std::vector<LexiconWord> words;
    long files = 0;
    long rows = 0;   // rows read
    long used = 0;   // rows that gave a reading and a candidate
};

// The weight of one row of the given cost.
double cost_weight(long cost);

// Adds one CSV row (EUC-JP, without its line end); false when the row gives
// no SKK reading.
bool add_lexicon_row(const char* begin, const char* end, Lexicon& lexicon);

// Reads every *.csv of dir, in name order.  False when dir holds none or
// one cannot be read; error says why.
bool read_lexicon_dir(const std::string& dir, Lexicon& lexicon, std::string& error);

}  // namespace dict
