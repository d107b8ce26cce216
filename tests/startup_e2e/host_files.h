// Writing and reading whole files of the host for the start-up tests.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Writes bytes to p, making its folders.
inline void put_file(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

// What p holds ("" when it cannot be read).
inline std::string file_text(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
