// The limits a dictionary must keep so that the editor can hold it.
#pragma once

#include <cstddef>

namespace dict {

constexpr std::size_t max_stretch_bytes = 26624;   // one stretch fills the window
constexpr std::size_t max_line_bytes = 1023;       // with its LF
constexpr std::size_t max_candidate_bytes = 255;
constexpr std::size_t max_records = 100;           // stretches and the end record
constexpr std::size_t max_stretches = max_records - 1;
// The kana input line holds at most 40 bytes, so a longer reading can never
// be looked up.
constexpr std::size_t max_reading_bytes = 40;
constexpr std::size_t record_bytes = 6;
// Key of the closing record: no reading starts with a zero byte.
constexpr unsigned end_key = 0x0000;

}  // namespace dict
