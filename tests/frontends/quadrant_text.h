// Reading the terminal's picture of the LCD back: the frame found in the
// captured text, each quadrant block turned back into its four pixels.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontends/e2e_support.h"

namespace e2e {

// The characters of a UTF-8 line, one string each.
inline std::vector<std::string> chars_of(const std::string& line) {
    std::vector<std::string> v;
    for (size_t i = 0; i < line.size();) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        size_t n = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        v.push_back(line.substr(i, n));
        i += n;
    }
    return v;
}

// The four pixels of a quadrant block: 1 upper left, 2 upper right, 4 lower
// left, 8 lower right; -1 for any other character.
inline int quadrant_pixels(const std::string& ch) {
    static const std::vector<std::pair<std::string, int>> blocks = {
        {" ", 0},       {"\u2598", 1},  {"\u259D", 2},  {"\u2580", 3},  {"\u2596", 4},  {"\u258C", 5},
        {"\u259E", 6},  {"\u259B", 7},  {"\u2597", 8},  {"\u259A", 9},  {"\u2590", 10}, {"\u259C", 11},
        {"\u2584", 12}, {"\u2599", 13}, {"\u259F", 14}, {"\u2588", 15},
    };
    for (const auto& [s, p] : blocks)
        if (s == ch) return p;
    return -1;
}

// The LCD inside the frame of a captured screen; not valid (with why) when
// there is no whole frame of 120 x 32 quadrant cells.
inline Screen lcd_in_text(const std::string& captured, std::string& why) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(captured);
    for (std::string line; std::getline(in, line);) rows.push_back(chars_of(line));
    for (size_t top = 0; top < rows.size(); ++top)
        for (size_t left = 0; left < rows[top].size(); ++left) {
            if (rows[top][left] != "\u250C") continue;
            if (top + 33 >= rows.size()) {
                why = "frame cut off";
                return Screen();
            }
            std::vector<std::vector<int>> cells(32, std::vector<int>(120, 0));
            for (int r = 0; r < 32; ++r) {
                const std::vector<std::string>& row = rows[top + 1 + r];
                if (row.size() < left + 122 || row[left] != "\u2502" || row[left + 121] != "\u2502") {
                    why = "frame side broken in row " + std::to_string(r);
                    return Screen();
                }
                for (int c = 0; c < 120; ++c) {
                    cells[r][c] = quadrant_pixels(row[left + 1 + c]);
                    if (cells[r][c] < 0) {
                        why = "not a quadrant block: " + row[left + 1 + c];
                        return Screen();
                    }
                }
            }
            if (rows[top + 33].size() < left + 1 || rows[top + 33][left] != "\u2514") {
                why = "frame bottom missing";
                return Screen();
            }
            std::vector<uint8_t> bytes = lcd_bytes([&](int x, int y) {
                return (cells[y / 2][x / 2] >> ((y % 2) * 2 + x % 2)) & 1;
            });
            return Screen::from_lcd(bytes.data());
        }
    why = "no frame";
    return Screen();
}

}  // namespace e2e
