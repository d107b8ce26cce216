// dict_coverage [--mecab PROGRAM] [--mecab-dic DIR] [--full SKK-FILE]
//               [--dic [NAME=]DIR]... [--losses N] TEXT...
// How many of the words of Japanese text (UTF-8) the editor's dictionaries
// convert, beside a full SKK dictionary: the share of word occurrences found,
// found as the first candidate and within the first three, the share of
// distinct words found, and what each finds of what the full one finds.
// --losses lists the N commonest words that the last dictionary misses or
// shows later than the full one first.
#include <iconv.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "corpus_words.h"
#include "dictionary_lookup.h"

namespace {

// Tallies for one dictionary. found, first, first_three and found_of_full add up word occurrences,
// while distinct and distinct_of_full count a word once however often it occurs. A word that
// occurs 5 times and stands at place 1 adds 5 to found and first_three, 1 to distinct and nothing
// to first.
struct Figures {
    long found = 0, first = 0, first_three = 0, distinct = 0;
    long found_of_full = 0, distinct_of_full = 0;   // found by both
};

int usage() {
    std::fprintf(stderr,
                 "usage: dict_coverage [--mecab PROGRAM] [--mecab-dic DIR] [--full SKK-FILE]\n"
                 "                     [--dic [NAME=]DIR]... TEXT...\n"
                 "  --mecab PROGRAM   MeCab (default mecab)\n"
                 "  --mecab-dic DIR   its dictionary (default /var/lib/mecab/dic/ipadic-utf8)\n"
                 "  --full SKK-FILE   the full dictionary to compare with (default /usr/share/skk/SKK-JISYO.L)\n"
                 "  --dic DIR         a folder with jisyo.idx and jisyo.dic\n"
                 "  --losses N        the N commonest words the last one misses or shows later\n");
    return 2;
}

// The words and the dictionaries are held in Shift-JIS, so readings and candidates pass through
// here before they are printed.
std::string utf8(const std::string& sjis) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    std::string out(sjis.size() * 2 + 4, '\0');
    char* inp = const_cast<char*>(sjis.data());
    char* outp = &out[0];
    size_t in_left = sjis.size(), out_left = out.size();
    iconv(cd, &inp, &in_left, &outp, &out_left);
    iconv_close(cd);
    // iconv lowers out_left by the bytes it writes, so the difference is the length of the
    // converted text, and the unused zero bytes after it are cut off.
    out.resize(out.size() - out_left);
    return out;
}

// The words the last dictionary misses, or shows later than the full one
// shows them first, commonest first.
void print_losses(const coverage::WordCounts& words, const coverage::Lookup& full, const coverage::Lookup& last,
                  long n) {
    // Each entry points into words, which must stay unchanged while the list is in use. The count
    // is stored negated so that an ascending sort puts the commonest word first.
    std::vector<std::pair<long, const coverage::WordCounts::value_type*>> losses;
    for (const auto& w : words) {
        long f = full.place(w.first.first, w.first.second), l = last.place(w.first.first, w.first.second);
        // A word the full dictionary lacks is no loss. With places 0 in the full one and 2 in the
        // last one the word is listed; with 1 and 4 it is not, because the full one does not show
        // it first either.
        if (f >= 0 && (l < 0 || (f == 0 && l > 0))) losses.emplace_back(-w.second, &w);
    }
    // Equal counts fall back to the (reading, candidate) key, which is unique in the map, so the
    // order is the same on every run.
    std::sort(losses.begin(), losses.end(),
              [](const auto& a, const auto& b) { return a.first != b.first ? a.first < b.first : a.second->first < b.second->first; });
    std::printf("\nlosses of %s:\n", last.name.c_str());
    for (long i = 0; i < n && i < static_cast<long>(losses.size()); ++i) {
        const auto& w = *losses[static_cast<std::size_t>(i)].second;
        long place = last.place(w.first.first, w.first.second);
        // Places count from 0 but are printed from 1: place 2 reads "shown 3".
        std::printf("%6ld %s /%s/ %s\n", w.second, utf8(w.first.first).c_str(), utf8(w.first.second).c_str(),
                    place < 0 ? "missing" : ("shown " + std::to_string(place + 1)).c_str());
    }
}

// A whole of 0 gives 0.00% instead of a division by zero; this happens in the last two columns
// when the full dictionary finds none of the text's words.
std::string percent(long part, long whole) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", whole ? 100.0 * double(part) / double(whole) : 0.0);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string mecab = "mecab", mecab_dic = "/var/lib/mecab/dic/ipadic-utf8", full = "/usr/share/skk/SKK-JISYO.L";
    std::vector<std::pair<std::string, std::string>> dics;   // name, folder
    std::vector<std::string> texts;
    long losses = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option given last, without its value, matches none of the option branches and falls
        // through to the one for a leading '-', which prints the usage.
        bool has_value = i + 1 < args.size();
        if (a == "--mecab" && has_value) {
            mecab = args[++i];
        } else if (a == "--mecab-dic" && has_value) {
            mecab_dic = args[++i];
        } else if (a == "--full" && has_value) {
            full = args[++i];
        } else if (a == "--dic" && has_value) {
            const std::string& v = args[++i];
            // The first '=' splits the value: "new=out/dic" is named "new" and read from
            // "out/dic". Without one the folder is its own name, so a folder whose path contains
            // '=' needs a name in front.
            std::size_t eq = v.find('=');
            dics.emplace_back(eq == std::string::npos ? v : v.substr(0, eq),
                              eq == std::string::npos ? v : v.substr(eq + 1));
        } else if (a == "--losses" && has_value) {
            losses = std::atol(args[++i].c_str());
        } else if (!a.empty() && a[0] == '-') {
            return usage();
        } else {
            texts.push_back(a);
        }
    }
    if (texts.empty()) return usage();

    std::string error;
    // Index 0 is the full dictionary and the --dic ones follow in command-line order; the figures,
    // the table rows and the loss list rely on this. All are loaded before mecab runs, so an
    // unreadable dictionary ends the program early.
    std::vector<coverage::Lookup> lookups(1);
    if (!coverage::load_skk_file(full, lookups[0], error)) {
        std::fprintf(stderr, "dict_coverage: %s\n", error.c_str());
        return 1;
    }
    for (const auto& d : dics) {
        lookups.emplace_back();
        if (!coverage::load_editor_dictionary(d.second, lookups.back(), error)) {
            std::fprintf(stderr, "dict_coverage: %s\n", error.c_str());
            return 1;
        }
        // Set after loading, because load_editor_dictionary puts the folder in name.
        lookups.back().name = d.first;
    }

    coverage::WordCounts words;
    if (!coverage::segment_files(mecab, mecab_dic, texts, words, error)) {
        std::fprintf(stderr, "dict_coverage: %s\n", error.c_str());
        return 1;
    }
    long occurrences = 0;
    for (const auto& w : words) occurrences += w.second;
    // Past this point the occurrences and the distinct words are both above 0, so the first four
    // percentages have a real whole.
    if (occurrences == 0) {
        std::fprintf(stderr, "dict_coverage: no word with a kanji in the text\n");
        return 1;
    }

    std::vector<Figures> figures(lookups.size());
    for (const auto& w : words) {
        // Looked up once per word, since it is the same for each dictionary the word is then tried
        // in.
        bool in_full = lookups[0].place(w.first.first, w.first.second) >= 0;
        for (std::size_t k = 0; k < lookups.size(); ++k) {
            long place = lookups[k].place(w.first.first, w.first.second);
            if (place < 0) continue;
            Figures& f = figures[k];
            f.found += w.second;
            f.distinct += 1;
            // The shares are cumulative: a word at place 0 counts as found, as first and as within
            // the first three.
            if (place == 0) f.first += w.second;
            if (place < 3) f.first_three += w.second;
            if (in_full) {
                f.found_of_full += w.second;
                f.distinct_of_full += 1;
            }
        }
    }

    std::printf("%zu files: %ld occurrences of %zu distinct words with a kanji\n\n", texts.size(), occurrences,
                words.size());
    std::printf("| dictionary | bytes | occurrences found | first candidate | within first three | distinct words "
                "found | of the full one's occurrences | of its distinct words |\n");
    std::printf("|---|---:|---:|---:|---:|---:|---:|---:|\n");
    // The last two columns divide by what the full dictionary found, not by the whole text, so its
    // own row shows 100.00% there if it found anything.
    const Figures& base = figures[0];
    for (std::size_t k = 0; k < lookups.size(); ++k) {
        const Figures& f = figures[k];
        std::printf("| %s | %zu | %s | %s | %s | %s | %s | %s |\n", lookups[k].name.c_str(), lookups[k].bytes,
                    percent(f.found, occurrences).c_str(), percent(f.first, occurrences).c_str(),
                    percent(f.first_three, occurrences).c_str(),
                    percent(f.distinct, static_cast<long>(words.size())).c_str(),
                    percent(f.found_of_full, base.found).c_str(), percent(f.distinct_of_full, base.distinct).c_str());
    }
    // Without a --dic the last dictionary would be the full one itself, and there would be nothing
    // to compare.
    if (losses > 0 && lookups.size() > 1) print_losses(words, lookups[0], lookups.back(), losses);
    return 0;
}
