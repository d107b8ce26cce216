/*
 * Both loaders fill the same Lookup, a map from reading to an ordered candidate list, so that
 * place can compare an editor dictionary with an SKK file by position alone. The editor's files
 * are taken apart here: index offsets cut the text into stretches, stretches into lines, and
 * add_line splits a line into candidates. The SKK file comes already parsed from read_skk_file. On
 * failure a loader returns false and sets error.
 */
#include "dictionary_lookup.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "skk_source.h"

namespace coverage {

namespace {

bool read_whole(const std::string& path, std::string& bytes) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    bytes.assign(std::istreambuf_iterator<char>(f), {});
    return !f.bad();
}

// Takes the line in [from, to), without its LF. For "ka /A/B/" the space is at 2, so p starts at
// 4, behind the first slash, and yields "A" and then "B". A reading already present has its list
// extended, which joins continuation lines in order.
void add_line(const std::string& dic, std::size_t from, std::size_t to, Lookup& lookup) {
    std::size_t space = dic.find(' ', from);
    // find does not stop at the line's end, so a space that belongs to a later line is rejected
    // here.
    if (space == std::string::npos || space + 2 > to) return;
    std::vector<std::string>& list = lookup.candidates[dic.substr(from, space - from)];
    std::size_t p = space + 2;
    while (p < to) {
        std::size_t slash = dic.find('/', p);
        if (slash == std::string::npos || slash > to) break;
        if (slash > p) list.push_back(dic.substr(p, slash - p));
        p = slash + 1;
    }
}

}  // namespace

long Lookup::place(const std::string& reading, const std::string& candidate) const {
    auto it = candidates.find(reading);
    if (it == candidates.end()) return -1;
    auto c = std::find(it->second.begin(), it->second.end(), candidate);
    return c == it->second.end() ? -1 : static_cast<long>(c - it->second.begin());
}

bool load_editor_dictionary(const std::string& dir, Lookup& lookup, std::string& error) {
    namespace fs = std::filesystem;
    std::string idx, dic;
    std::string idx_path = (fs::path(dir) / "jisyo.idx").string(), dic_path = (fs::path(dir) / "jisyo.dic").string();
    if (!read_whole(idx_path, idx) || !read_whole(dic_path, dic)) {
        error = "cannot read " + idx_path + " and " + dic_path;
        return false;
    }
    lookup.name = dir;
    lookup.bytes = dic.size();
    auto offset = [&](std::size_t r) {
        // A record is 6 bytes: 2 of key, skipped here, then the offset with its low byte first, so
        // 10h 02h 00h 00h gives 528.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(idx.data()) + r * 6 + 2;
        return static_cast<std::size_t>(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                        std::uint32_t(p[3]) << 24);
    };
    std::size_t records = idx.size() / 6;
    // A stretch ends where the next record's begins, so the last record only closes the one before
    // it.
    for (std::size_t r = 0; r + 1 < records; ++r) {
        std::size_t from = offset(r), to = std::min(offset(r + 1), dic.size());
        while (from < to) {
            std::size_t lf = dic.find('\n', from);
            // The LF may lie beyond this stretch; the line is then cut at the stretch's end.
            std::size_t end = lf == std::string::npos || lf >= to ? to : lf;
            add_line(dic, from, end, lookup);
            from = end + 1;
        }
    }
    return true;
}

bool load_skk_file(const std::string& path, Lookup& lookup, std::string& error) {
    dict::Source source;
    if (!dict::read_skk_file(path, source)) {
        error = "cannot read " + path;
        return false;
    }
    lookup.name = path;
    std::ifstream f(path, std::ios::binary | std::ios::ate);
    lookup.bytes = static_cast<std::size_t>(f.tellg());
    for (const dict::Entry& e : source.entries) {
        std::vector<std::string>& list = lookup.candidates[e.reading];
        // Entries that share a reading are merged, and a repeated candidate keeps its earliest
        // place.
        for (const std::string& c : e.candidates)
            if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
    }
    return true;
}

}  // namespace coverage
