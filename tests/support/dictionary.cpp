// Dictionaries for tests: Shift-JIS lines grouped into one stretch per first
// character, and an index of 6-byte records closed by an end record.
#include "support/harness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace {

// Turns UTF-8 lines into the two byte strings of a Dictionary. make_dictionary converts each line
// with sjis, files it under its first two bytes in an ordered map, then writes the stretches in
// ascending key order, each sorted by reading. A stretch's index record is appended before its
// lines, because the record's offset is the size d.dic has at that moment.
bool is_lead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A line's reading and the space after it, as unsigned bytes.
std::string sort_key(const std::string& line) {
    size_t space = line.find(' ');
    return space == std::string::npos ? line : line.substr(0, space + 1);
}

bool bytes_less(const std::string& a, const std::string& b) {
    // Where char is signed, a plain comparison would put 0x82 below the space 0x20, and にほんご would
    // sort before にほん.
    return std::lexicographical_compare(
        a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

// Both fields go low byte first, whatever the host's byte order: key 0x82A9 is stored as A9 82.
void append_record(std::string& idx, uint16_t key, uint32_t offset) {
    idx += static_cast<char>(key & 0xFF);
    idx += static_cast<char>(key >> 8);
    for (int i = 0; i < 4; ++i) idx += static_cast<char>((offset >> (8 * i)) & 0xFF);
}

}  // namespace

Dictionary make_dictionary(const std::vector<std::string>& utf8_lines) {
    std::map<uint16_t, std::vector<std::string>> stretches;
    for (const std::string& u : utf8_lines) {
        std::string line = sjis(u);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.size() < 2 || !is_lead(static_cast<unsigned char>(line[0]))) {
            ADD_FAILURE() << "dictionary line does not begin with a double-byte character: " << u;
            continue;
        }
        uint16_t key = static_cast<uint16_t>(static_cast<unsigned char>(line[0]) << 8 |
                                             static_cast<unsigned char>(line[1]));
        stretches[key].push_back(line + "\n");
    }
    Dictionary d;
    for (auto& [key, lines] : stretches) {
        // Stable, so lines with the same reading keep the caller's order.
        std::stable_sort(lines.begin(), lines.end(), [](const std::string& a, const std::string& b) {
            return bytes_less(sort_key(a), sort_key(b));
        });
        append_record(d.idx, key, static_cast<uint32_t>(d.dic.size()));
        for (const std::string& line : lines) d.dic += line;
    }
    // Its offset is the total size, so the last stretch, like the others, ends where the next
    // record points.
    append_record(d.idx, dictionary_end_key, static_cast<uint32_t>(d.dic.size()));
    return d;
}

std::vector<std::string> default_dictionary_lines() {
    return {
        "かな /仮名/",
        "かんじ /漢字/感じ/幹事/",
        "かk /書/",
        "にほん /日本/二本/",
        "にほんご /日本語/",
        "へんかん /変換/返還/",
        "わたし /私/渡し/",
    };
}
