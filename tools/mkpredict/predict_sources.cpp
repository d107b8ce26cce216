/*
 * Gathers word counts from two kinds of input into one Sources. Segmented text is cut into
 * sentences, whose tokens are joined into runs and counted along with the runs after them;
 * dictionary rows turn their cost into a fractional count. Both paths bring readings to hiragana
 * and both forms to Shift-JIS through the same converters, so a word found in both has one key and
 * its counts add up. Texts must be added first, since the dictionary's share is scaled by the
 * tokens counted so far.
 */
#include "predict_sources.h"

#include <dirent.h>
#include <iconv.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>

namespace predict {

namespace {

std::string field(const std::string& s, int i) {
    size_t b = 0;
    for (int k = 0; k < i; ++k) {
        b = s.find(',', b);
        if (b == std::string::npos) return {};
        ++b;
    }
    size_t e = s.find(',', b);
    return s.substr(b, e == std::string::npos ? std::string::npos : e - b);
}

struct Token {
    Word word;
    bool usable;
};

// A sentence's tokens: every run of up to max_run usable ones is a word,
// and each word counts what follows it.
void add_sentence(const std::vector<Token>& t, Sources& s) {
    // Usable tokens A B C count A, AB, ABC, B, BC and C; after A come B and BC, after AB comes C.
    // An unusable token ends either inner loop, so no run crosses it.
    const size_t n = t.size();
    for (size_t i = 0; i < n; ++i) {
        Word w;
        for (size_t j = i; j < n && j < i + max_run && t[j].usable; ++j) {
            w.text += t[j].word.text;
            w.reading += t[j].word.reading;
            if (w.text.size() > max_word_bytes || w.reading.size() > max_reading_bytes) break;
            s.counts[w] += 1;
            // What follows the word: runs that begin right after it.
            Word v;
            for (size_t k = j + 1; k < n && k < j + 1 + max_run && t[k].usable; ++k) {
                v.text += t[k].word.text;
                v.reading += t[k].word.reading;
                if (v.text.size() > max_word_bytes || v.reading.size() > max_reading_bytes) break;
                // Keyed by the written form alone: words with the same text but different readings
                // share their followers.
                s.next[w.text][v] += 1;
            }
        }
    }
}

}  // namespace

bool double_byte_sjis(const std::string& in, const char* from, std::string& out) {
    iconv_t cd = iconv_open("CP932", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out.assign(in.size() * 2 + 4, '\0');
    char* inp = const_cast<char*>(in.data());
    char* outp = &out[0];
    size_t in_left = in.size(), out_left = out.size();
    bool ok = iconv(cd, &inp, &in_left, &outp, &out_left) != static_cast<size_t>(-1);
    iconv_close(cd);
    // On failure out may hold leftover bytes, so it is of use only after true.
    if (!ok) return false;
    out.resize(out.size() - out_left);
    // An odd length shows a one-byte character. An even number of them passes here and is caught
    // by the lead-byte ranges below.
    if (out.empty() || out.size() % 2 != 0) return false;
    for (size_t i = 0; i < out.size(); i += 2) {
        uint8_t b = static_cast<uint8_t>(out[i]);
        if (!((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))) return false;
        // A character the font lacks is no word to offer: the row drawn
        // would show a gap.
        if (b >= 0x85 && b <= 0x88) return false;
        if (b >= 0xED) return false;
        // A full-width digit in a word would read as the digit that takes
        // the next one on the row.
        uint8_t t = static_cast<uint8_t>(out[i + 1]);
        if (b == 0x82 && t >= 0x4F && t <= 0x58) return false;
    }
    return true;
}

bool hiragana_reading(const std::string& katakana, std::string& hiragana) {
    hiragana.clear();
    for (size_t i = 0; i < katakana.size();) {
        // Katakana and ー are three-byte UTF-8: E3 82/83 xx.
        if (i + 3 > katakana.size()) return false;
        uint32_t c = ((katakana[i] & 0x0F) << 12) | ((katakana[i + 1] & 0x3F) << 6) | (katakana[i + 2] & 0x3F);
        if (static_cast<uint8_t>(katakana[i]) != 0xE3) return false;
        // The two blocks lie 0x60 apart: カ U+30AB becomes か U+304B. Hiragana and ー pass unchanged.
        if (c >= 0x30A1 && c <= 0x30F4)
            c -= 0x60;
        else if (!(c >= 0x3041 && c <= 0x3094) && c != 0x30FC)
            return false;
        hiragana += static_cast<char>(0xE0 | (c >> 12));
        hiragana += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        hiragana += static_cast<char>(0x80 | (c & 0x3F));
        i += 3;
    }
    return !hiragana.empty();
}

void add_mecab_output(const std::string& output, Sources& sources) {
    std::vector<Token> sentence;
    size_t pos = 0;
    std::string hira;
    while (pos < output.size()) {
        size_t lf = output.find('\n', pos);
        if (lf == std::string::npos) lf = output.size();
        std::string line = output.substr(pos, lf - pos);
        pos = lf + 1;
        size_t tab = line.find('\t');
        // EOS has no tab, and that is what ends a sentence; any other line without a tab does the
        // same and is counted in lines too.
        if (tab == std::string::npos) {
            add_sentence(sentence, sources);
            sentence.clear();
            ++sources.lines;
            continue;
        }
        std::string features = line.substr(tab + 1);
        Token t;
        t.usable = field(features, 0) != "記号";
        // The reading is the eighth feature; a token with fewer features gets an empty string here
        // and becomes unusable.
        std::string kana = field(features, 7);
        t.usable = t.usable && !kana.empty() && kana != "*" && hiragana_reading(kana, hira) &&
                   double_byte_sjis(line.substr(0, tab), "UTF-8", t.word.text) &&
                   double_byte_sjis(hira, "UTF-8", t.word.reading);
        // Unusable tokens stay in the sentence, as dropping them would join the words on either
        // side of a comma into one run.
        sentence.push_back(t);
        ++sources.tokens;
    }
    // Needed when the output ends without EOS; after EOS the sentence is empty and this adds
    // nothing.
    add_sentence(sentence, sources);
}

bool add_lexicon(const std::string& dir, double weight, Sources& sources, std::string& error) {
    DIR* d = opendir(dir.c_str());
    if (!d) {
        error = "cannot read the lexicon " + dir;
        return false;
    }
    std::vector<std::string> files;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".csv") == 0) files.push_back(dir + "/" + name);
    }
    closedir(d);
    // readdir promises no order, and adding doubles in another order can change their last digits,
    // so a fixed order keeps the sums repeatable.
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        error = "no *.csv in " + dir;
        return false;
    }
    std::map<std::pair<std::string, std::string>, double> rows;
    double total = 0;
    std::string hira, kana_utf8, surface, reading;
    for (const std::string& f : files) {
        FILE* in = std::fopen(f.c_str(), "rb");
        if (!in) continue;
        char buf[4096];
        while (std::fgets(buf, sizeof buf, in)) {
            std::string row(buf);
            while (!row.empty() && (row.back() == '\n' || row.back() == '\r')) row.pop_back();
            ++sources.lexicon_rows;
            // A row holds the surface, two ids and the cost before the features, so the reading,
            // feature 7 in MeCab's output, is field 4 + 7 = 11 here.
            std::string kana = field(row, 11);
            long cost = std::atol(field(row, 3).c_str());
            if (!double_byte_sjis(field(row, 0), "EUC-JP", surface)) continue;
            // The reading through UTF-8, where katakana become hiragana.
            iconv_t cd = iconv_open("UTF-8", "EUC-JP");
            kana_utf8.assign(kana.size() * 3 + 4, '\0');
            char* ip = &kana[0];
            char* op = &kana_utf8[0];
            size_t il = kana.size(), ol = kana_utf8.size();
            bool ok = iconv(cd, &ip, &il, &op, &ol) != static_cast<size_t>(-1);
            iconv_close(cd);
            if (!ok) continue;
            kana_utf8.resize(kana_utf8.size() - ol);
            if (!hiragana_reading(kana_utf8, hira) || !double_byte_sjis(hira, "UTF-8", reading)) continue;
            if (surface.size() > max_word_bytes || reading.size() > max_reading_bytes) continue;
            // A cost lower by 1000 weighs e, about 2.72, times as much: 3000 gives 0.0498 and 4000
            // gives 0.0183.
            double w = std::exp(-static_cast<double>(cost) / 1000.0);
            // The same form and reading can stand in several rows; their weights are summed.
            rows[{surface, reading}] += w;
            total += w;
        }
        std::fclose(in);
    }
    // Without a usable row there is nothing to share out, and scale would divide by 0.
    if (total <= 0) return true;
    // Brings the sum of all rows to weight times the tokens: 0.5 with 200000 tokens gives 100000.
    // Without tokens 1000000 takes their place, giving 500000, so the lexicon alone still yields
    // counts.
    const double scale = weight * static_cast<double>(sources.tokens > 0 ? sources.tokens : 1000000) / total;
    for (const auto& r : rows) sources.counts[Word{r.first.first, r.first.second}] += r.second * scale;
    return true;
}

}  // namespace predict
