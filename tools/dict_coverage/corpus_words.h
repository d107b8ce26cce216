// The words of Japanese text as a user of the editor would type them: the
// text segmented by MeCab (mecab-ipadic-utf8), each content word with a
// kanji turned into its SKK reading and candidate.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace coverage {

// (reading, candidate) in Shift-JIS, with how often it occurs.
using WordCounts = std::map<std::pair<std::string, std::string>, long>;

// Adds the words of MeCab's output (UTF-8, "surface TAB features" lines and
// EOS) to counts; returns the number of words added.
long add_mecab_output(const std::string& output, WordCounts& counts);

// Runs mecab on each file and adds its words; false, with error, when mecab
// cannot be run or fails.
bool segment_files(const std::string& mecab, const std::string& mecab_dic, const std::vector<std::string>& files,
                   WordCounts& counts, std::string& error);

}  // namespace coverage
