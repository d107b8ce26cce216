#include "lexicon.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include "euc_text.h"
#include "skk_reading.h"

namespace dict {

namespace fs = std::filesystem;

namespace {

// Columns of a row: 1 the surface, 4 the word cost, 12 the reading.
constexpr int surface_column = 0;
constexpr int cost_column = 3;
constexpr int reading_column = 11;
constexpr int proper_column = 5;   // the part of speech's first subdivision
constexpr double proper_name_factor = 0.3;
// Cost units per factor e of frequency.
constexpr double cost_scale = 2000.0;

// EUC-JP lead bytes from which the kanji rows begin; 々 and 〆 are A1B9h and
// A1BAh.
bool may_hold_kanji(const char* b, const char* e) {
    for (const char* p = b; p < e; ++p) {
        unsigned c = static_cast<unsigned char>(*p);
        if (c >= 0xb0) return true;
        if (c == 0xa1 && p + 1 < e) {
            unsigned t = static_cast<unsigned char>(p[1]);
            if (t == 0xb9 || t == 0xba) return true;
        }
        if (c >= 0x80) ++p;
    }
    return false;
}

}  // namespace

// MeCab's word costs are scaled log probabilities; this turns them back into
// relative frequencies.
double cost_weight(long cost) { return std::exp(-static_cast<double>(cost) / cost_scale); }

bool add_lexicon_row(const char* begin, const char* end, Lexicon& lexicon) {
    ++lexicon.rows;
    const char* field[reading_column + 2];
    int n = 0;
    field[n++] = begin;
    for (const char* p = begin; p < end && n <= reading_column + 1; ++p)
        if (*p == ',') field[n++] = p + 1;
    if (n < reading_column + 1) return false;
    auto field_end = [&](int i) { return i + 1 < n ? field[i + 1] - 1 : end; };
    const char* sb = field[surface_column];
    const char* se = field_end(surface_column);
    if (!may_hold_kanji(sb, se)) return false;

    std::string surface, katakana, reading, candidate;
    if (candidate_to_sjis(std::string(sb, se), surface) != TextResult::ok) return false;
    if (candidate_to_sjis(std::string(field[reading_column], field_end(reading_column)), katakana) != TextResult::ok)
        return false;
    if (!skk_reading(surface, katakana, reading, candidate)) return false;
    char* stop = nullptr;
    std::string cost_text(field[cost_column], field_end(cost_column));
    long cost = std::strtol(cost_text.c_str(), &stop, 10);
    if (cost_text.empty() || *stop) return false;
    // Proper names (固有名詞 in column 6) crowd SKK's long tail of places
    // and people; they count for less.
    static const std::string proper_name = "\xb8\xc7\xcd\xad\xcc\xbe\xbb\xec";
    bool proper = n > proper_column && std::string(field[proper_column], field_end(proper_column)) == proper_name;
    lexicon.words.push_back({reading, candidate, (proper ? proper_name_factor : 1.0) * cost_weight(cost)});
    ++lexicon.used;
    return true;
}

bool read_lexicon_dir(const std::string& dir, Lexicon& lexicon, std::string& error) {
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".csv") files.push_back(it->path());
    if (ec) {
        error = "cannot read " + dir + ": " + ec.message();
        return false;
    }
    if (files.empty()) {
        error = "no *.csv in " + dir;
        return false;
    }
    std::sort(files.begin(), files.end());

    // The files are parsed side by side, each into a lexicon of its own, and
    // joined in name order: the rows come out in the same order however the
    // work was shared.
    std::vector<Lexicon> parts(files.size());
    std::vector<char> failed(files.size(), 0);
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < files.size();) {
            std::ifstream f(files[i], std::ios::binary);
            std::string text;
            if (f) text.assign(std::istreambuf_iterator<char>(f), {});
            if (!f || f.bad()) {
                failed[i] = 1;
                continue;
            }
            Lexicon& part = parts[i];
            part.words.reserve(text.size() / 60);
            const char* b = text.data();
            const char* e = b + text.size();
            while (b < e) {
                const char* lf = std::find(b, e, '\n');
                const char* le = lf > b && lf[-1] == '\r' ? lf - 1 : lf;
                if (le > b) add_lexicon_row(b, le, part);
                b = lf < e ? lf + 1 : e;
            }
        }
    };
    unsigned threads = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();

    for (std::size_t i = 0; i < files.size(); ++i) {
        if (failed[i]) {
            error = "cannot read " + files[i].string();
            return false;
        }
        ++lexicon.files;
        lexicon.rows += parts[i].rows;
        lexicon.used += parts[i].used;
        if (lexicon.words.empty()) {
            lexicon.words = std::move(parts[i].words);
            continue;
        }
        lexicon.words.insert(lexicon.words.end(), std::make_move_iterator(parts[i].words.begin()),
                             std::make_move_iterator(parts[i].words.end()));
    }
    return true;
}

}  // namespace dict
