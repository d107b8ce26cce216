/*
 * Turns counted words into the bytes of the prediction file. Candidates are ranked by keys saved
 * per byte and taken while they fit their budget; the kept words give both the word lines and the
 * best-four lines of crowded prefixes, while followers have a ranking and budget of their own.
 * Both sets of lines are then sorted bytewise, and an index by first kana is built over the first.
 * The header is filled in last, because its offsets depend on the sizes of the index and both
 * sections.
 */
#include "predict_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <vector>

namespace predict {

namespace {

// A prefix with more words than this gets a line of its best four, so that
// the editor never scans more lines than this for one key.
constexpr size_t group_limit = 40;
constexpr size_t row_words = 4;
constexpr double min_count = 2.0;

struct Kept {
    Word word;
    double count;
};

size_t kana(const std::string& reading) { return reading.size() / 2; }

// Steps by two to look at lead bytes only, as a trail byte can also be 0x88 or more. Kana have the
// lead bytes 0x82 and 0x83, below the limit.
bool has_kanji(const std::string& text) {
    for (size_t i = 0; i < text.size(); i += 2)
        if (static_cast<uint8_t>(text[i]) >= 0x88) return true;
    return false;
}

// Keys a pick saves over typing the word: its romaji after the first kana,
// a conversion for kanji, the commit, less the pick itself.
double keys_saved(const Word& w, size_t typed) {
    double saved = 2.0 * (static_cast<double>(kana(w.reading)) - static_cast<double>(typed)) + (has_kanji(w.text) ? 1.0 : 0.0);
    return saved;
}

// Each letter stands for count + 1 growing by the square root of two: a count of 2 gives 2 *
// log2(3) = 3.17, so D, and 100 gives 13.3, so N.
char rank_letter(double count) {
    int r = static_cast<int>(2.0 * std::log2(count + 1.0));
    if (r < 0) r = 0;
    if (r > 25) r = 25;
    return static_cast<char>('A' + r);
}

std::string field_of(const Word& w) { return "/" + w.text + " " + w.reading; }

void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

Built build_file(const Sources& sources, const Budget& budget) {
    Built out;
    // The words worth most keys per byte, until the room is full.
    std::vector<Kept> all;
    for (const auto& c : sources.counts) {
        const Word& w = c.first;
        if (c.second < min_count || kana(w.reading) < 2) continue;
        all.push_back({w, c.second});
    }
    auto worth = [](const Kept& k) {
        // The 4 are the two spaces, the rank letter and the line feed of a word line. Four bytes
        // of kanji text, a three-kana reading and a count of 10 give 10 * (2 * 2 + 1) / 14 = 3.57.
        double bytes = static_cast<double>(k.word.text.size() + k.word.reading.size() + 4);
        return k.count * keys_saved(k.word, 1) / bytes;
    };
    std::sort(all.begin(), all.end(), [&](const Kept& a, const Kept& b) {
        double wa = worth(a), wb = worth(b);
        // sources.counts has no fixed order, so ties are settled by reading and text, which
        // together differ for each word.
        if (wa != wb) return wa > wb;
        if (a.word.reading != b.word.reading) return a.word.reading < b.word.reading;
        return a.word.text < b.word.text;
    });
    std::vector<Kept> kept;
    size_t used = 0;
    for (const Kept& k : all) {
        size_t bytes = k.word.text.size() + k.word.reading.size() + 4;
        // Goes on after a word that does not fit, as a shorter one further down may still do so.
        if (used + bytes > budget.word_bytes) continue;
        used += bytes;
        kept.push_back(k);
    }

    // Each prefix's words, best first; a long group gets its line of best.
    std::map<std::string, std::vector<const Kept*>> groups;
    // The groups hold pointers into kept, so kept must not change from here on. A reading of three
    // kana enters three groups, the last being the whole reading.
    for (const Kept& k : kept)
        for (size_t n = 2; n <= k.word.reading.size(); n += 2) groups[k.word.reading.substr(0, n)].push_back(&k);
    std::vector<std::string> lines;
    for (auto& g : groups) {
        if (g.second.size() <= group_limit) continue;
        std::stable_sort(g.second.begin(), g.second.end(),
                         [](const Kept* a, const Kept* b) { return a->count > b->count; });
        std::string line = g.first + "\t";
        size_t taken = 0;
        for (const Kept* k : g.second) {
            if (taken == row_words) break;
            if (k->word.text == g.first) continue;
            line += field_of(k->word);
            ++taken;
        }
        lines.push_back(line + "/");
        ++out.best_lines;
    }
    for (const Kept& k : kept) lines.push_back(k.word.reading + " " + k.word.text + " " + rank_letter(k.count));
    out.words = static_cast<long>(kept.size());
    // Byte order brings lines with the same first kana together, which the index needs. A tab
    // sorts before a space and before any lead byte, so a prefix's best line stands ahead of the
    // word lines that begin with that prefix.
    std::sort(lines.begin(), lines.end());

    // What follows each word: its best four, for the words whose followers
    // save most keys, within the room.
    struct NextLine {
        std::string line;
        double worth;
    };
    std::vector<NextLine> next;
    for (const auto& n : sources.next) {
        std::vector<std::pair<double, Word>> after;
        for (const auto& v : n.second)
            if (v.second >= min_count) after.push_back({v.second, v.first});
        if (after.empty()) continue;
        std::sort(after.begin(), after.end(), [](const auto& a, const auto& b) {
            if (a.first != b.first) return a.first > b.first;
            return a.second.text < b.second.text;
        });
        std::string line = n.first + "\t";
        double w = 0;
        for (size_t i = 0; i < after.size() && i < row_words; ++i) {
            line += field_of(after[i].second);
            // Nothing of the follower is typed yet, so its whole reading is saved, less one key
            // for the pick: a two-kana word without kanji saves 2 * 2 - 1 = 3, and 5 uses add 15.
            w += after[i].first * (keys_saved(after[i].second, 0) - 1.0);
        }
        line += "/";
        next.push_back({line, w / static_cast<double>(line.size() + 1)});
    }
    std::sort(next.begin(), next.end(), [](const NextLine& a, const NextLine& b) {
        if (a.worth != b.worth) return a.worth > b.worth;
        return a.line < b.line;
    });
    std::vector<std::string> next_lines;
    size_t next_used = 0;
    for (const NextLine& n : next) {
        if (next_used + n.line.size() + 1 > budget.next_bytes) continue;
        next_used += n.line.size() + 1;
        next_lines.push_back(n.line);
    }
    std::sort(next_lines.begin(), next_lines.end());
    out.next_lines = static_cast<long>(next_lines.size());

    // The stretches of each first kana.
    std::vector<std::pair<uint16_t, size_t>> index;
    std::string words;
    for (const std::string& l : lines) {
        uint16_t key = static_cast<uint16_t>((static_cast<uint8_t>(l[0]) << 8) | static_cast<uint8_t>(l[1]));
        if (index.empty() || index.back().first != key) index.push_back({key, words.size()});
        words += l + "\n";
    }
    std::string nexts;
    for (const std::string& l : next_lines) nexts += l + "\n";
    // The 20 are 8 bytes of mark and three 32-bit numbers; an index entry is a 2-byte key and a
    // 4-byte offset. Two first kana give 20 + 6 * 3 = 38, closing entry included.
    const size_t head = 20 + 6 * (index.size() + 1);
    std::string& f = out.file;
    f.assign(head, '\0');
    f.replace(0, 8, "MIBRPRD1");
    put32(f, 8, static_cast<uint32_t>(index.size() + 1));
    put32(f, 12, static_cast<uint32_t>(head + words.size()));
    put32(f, 16, static_cast<uint32_t>(head + words.size() + nexts.size()));
    for (size_t i = 0; i <= index.size(); ++i) {
        // The closing entry has key 0 and the offset where the words end, so each stretch ends at
        // the next entry's offset.
        uint16_t key = i < index.size() ? index[i].first : 0;
        size_t off = head + (i < index.size() ? index[i].second : words.size());
        f[20 + 6 * i] = static_cast<char>(key & 0xFF);
        f[21 + 6 * i] = static_cast<char>(key >> 8);
        put32(f, 22 + 6 * i, static_cast<uint32_t>(off));
    }
    f += words;
    f += nexts;
    out.word_section = words.size();
    out.next_section = nexts.size();
    return out;
}

}  // namespace predict
