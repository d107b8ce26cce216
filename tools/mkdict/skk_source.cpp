/*
 * Turns the lines of an SKK dictionary into entries with a Shift-JIS reading and candidates.
 * read_skk_file feeds the lines one by one to parse_skk_line, which checks the reading first, then
 * splits the rest at slashes and has add_candidate convert, filter and append the fields. The same
 * SourceStats is passed down through these calls, so its counters add up over the whole file.
 */
#include "skk_source.h"

#include <algorithm>
#include <fstream>

#include "dict_limits.h"
#include "euc_text.h"

namespace dict {

namespace {

// Splits "/a/b/[x/y/]/c/" into its fields (a, b, [x, y, ], c).
std::vector<std::string> split_fields(const std::string& s, std::size_t from) {
    std::vector<std::string> fields;
    std::size_t start = from;
    // A closing slash adds no empty field, since start then reaches the end; two slashes in a row
    // do give one, which parse_skk_line skips.
    while (start < s.size()) {
        std::size_t slash = s.find('/', start);
        if (slash == std::string::npos) {
            fields.push_back(s.substr(start));   // no closing slash: take it anyway
            break;
        }
        fields.push_back(s.substr(start, slash - start));
        start = slash + 1;
    }
    return fields;
}

void add_candidate(const std::string& field, Entry& entry, SourceStats& stats) {
    std::string text = field;
    std::size_t semicolon = text.find(';');
    if (semicolon != std::string::npos) {
        text.erase(semicolon);
        ++stats.annotations;
    }
    if (text.empty()) return;   // nothing but an annotation
    if (text[0] == '(') {       // a Lisp expression, computed by SKK at run time
        ++stats.lisp;
        return;
    }
    std::string sjis;
    switch (candidate_to_sjis(text, sjis)) {
        case TextResult::ok: break;
        case TextResult::not_drawable: ++stats.not_drawable; return;
        case TextResult::not_allowed: ++stats.not_allowed; return;
    }
    if (sjis.size() > max_candidate_bytes) {
        ++stats.too_long;
        return;
    }
    // The first of two equal candidates keeps its place, and the repeat is not counted. As
    // annotations are already cut, "a" and "a;note" are equal here.
    if (std::find(entry.candidates.begin(), entry.candidates.end(), sjis) != entry.candidates.end()) return;
    entry.candidates.push_back(sjis);
}

}  // namespace

bool parse_skk_line(const std::string& raw, Entry& entry, SourceStats& stats) {
    std::string line = raw;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') return false;
    ++stats.lines;

    std::size_t space = line.find(' ');
    if (space == std::string::npos || space == 0 || space + 1 >= line.size() || line[space + 1] != '/') {
        ++stats.malformed;
        return false;
    }
    std::string reading = line.substr(0, space);
    if (static_cast<unsigned char>(reading[0]) < 0x80) {
        ++stats.single_byte_first;
        return false;
    }
    // read_skk_file passes the same entry for each line, so what the previous line left must go.
    entry.reading.clear();
    entry.candidates.clear();
    if (reading_to_sjis(reading, entry.reading) != TextResult::ok || entry.reading.size() > max_reading_bytes) {
        ++stats.unusable_readings;
        return false;
    }

    // Okuri blocks exist only in okuri readings; elsewhere "[" is a candidate.
    bool okuri = reading.back() >= 'a' && reading.back() <= 'z';
    std::vector<std::string> fields = split_fields(line, space + 2);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string& f = fields[i];
        if (okuri && f.size() > 1 && f[0] == '[') {
            // An okuri block "[く/書/]": candidates for one particular kana
            // after the stem, which the editor cannot tell apart.
            ++stats.bracket_blocks;
            while (i < fields.size() && fields[i] != "]") ++i;
            // The block was split like the rest: "[く/書/]" gave "[く", "書" and "]". i now stands on
            // the "]", which the for loop steps over; with no "]" the rest of the line is dropped.
            continue;
        }
        if (f.empty()) continue;
        add_candidate(f, entry, stats);
    }
    if (entry.candidates.empty()) {
        ++stats.empty_readings;
        return false;
    }
    stats.candidates += static_cast<long>(entry.candidates.size());
    return true;
}

bool read_skk_file(const std::string& path, Source& source) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    source.name = path;
    std::string line;
    Entry entry;
    while (std::getline(in, line)) {
        if (parse_skk_line(line, entry, source.stats)) source.entries.push_back(entry);
    }
    // The end of the file also ends the loop, so only bad() tells a read error; entries read
    // before it stay in source.
    return !in.bad();
}

}  // namespace dict
