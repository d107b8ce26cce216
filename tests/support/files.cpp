// Host files as the tests read them back.
#include "support/harness.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

// Reads host files and folders back as strings, giving an empty one instead of an error when they
// cannot be opened. listing sorts because directory_iterator promises no order, and tests need a
// repeatable result.
std::string read_whole_file(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

std::string listing(const std::string& host_dir) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(host_dir, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    std::string s;
    for (const std::string& n : names) s += n + "\n";
    return s;
}
