// The candidates a dictionary offers for each reading, in the order a
// conversion shows them: an editor dictionary (jisyo.idx and jisyo.dic) or
// an SKK file read as mkdict reads it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace coverage {

struct Lookup {
    std::string name;
    std::size_t bytes = 0;
    std::unordered_map<std::string, std::vector<std::string>> candidates;   // Shift-JIS

    // The candidate's place (0 first) under reading, or -1.
    long place(const std::string& reading, const std::string& candidate) const;
};

// Every stretch the index names; continuation lines of a reading add to its
// candidates.
bool load_editor_dictionary(const std::string& dir, Lookup& lookup, std::string& error);

bool load_skk_file(const std::string& path, Lookup& lookup, std::string& error);

}  // namespace coverage
