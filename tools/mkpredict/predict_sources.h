// What jisyo.prd is made from: the words of segmented text (MeCab's output
// with mecab-ipadic), single and in runs of up to three, with what follows
// them; and mecab-ipadic's word costs.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace predict {

// A word as the editor would offer it: written form and hiragana reading,
// both Shift-JIS double-byte characters only.
struct Word {
    std::string text;
    std::string reading;
    bool operator==(const Word& o) const { return text == o.text && reading == o.reading; }
};
struct WordHash {
    size_t operator()(const Word& w) const { return std::hash<std::string>()(w.text + '\x01' + w.reading); }
};

struct Sources {
    std::unordered_map<Word, double, WordHash> counts;   // how often each word is written
    // What follows a word in the text: its written form, then each word
    // after it and how often.
    std::unordered_map<std::string, std::unordered_map<Word, double, WordHash>> next;
    long tokens = 0;
    long lines = 0;
    long lexicon_rows = 0;
};

// Words longer than these are not offered.
constexpr size_t max_word_bytes = 16;
constexpr size_t max_reading_bytes = 24;
constexpr int max_run = 3;

// Adds MeCab's output (UTF-8 "surface TAB features" lines, EOS after each
// sentence) of one text.
void add_mecab_output(const std::string& output, Sources& sources);
// Adds every row of mecab-ipadic's *.csv in dir (EUC-JP) with the weight
// of its cost, scaled so that the lexicon as a whole counts weight times
// the tokens read so far.  False when dir holds no lexicon.
bool add_lexicon(const std::string& dir, double weight, Sources& sources, std::string& error);

// Katakana to hiragana (UTF-8); false when a character is neither kana nor
// the long-vowel mark.
bool hiragana_reading(const std::string& katakana, std::string& hiragana);
// UTF-8 or EUC-JP to Shift-JIS of double-byte characters only.
bool double_byte_sjis(const std::string& in, const char* from, std::string& out);

}  // namespace predict
