// Choosing what jisyo.prd holds within its room and writing it.
#pragma once

#include <string>

#include "predict_sources.h"

namespace predict {

struct Budget {
    size_t word_bytes = 125000;   // lines of words under their readings
    size_t next_bytes = 40000;    // lines of what follows a word
};

struct Built {
    std::string file;        // the bytes of jisyo.prd
    long words = 0;          // word lines
    long best_lines = 0;     // lines of a prefix's best words
    long next_lines = 0;
    size_t word_section = 0;
    size_t next_section = 0;
};

Built build_file(const Sources& sources, const Budget& budget);

}  // namespace predict
