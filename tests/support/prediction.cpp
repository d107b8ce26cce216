// jisyo.prd for tests, laid out as mkpredict writes it.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace {

// Writes v low byte first over four bytes that must already exist in s; nothing is appended.
void put32(std::string& s, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

std::string make_prediction(std::vector<std::string> words, std::vector<std::string> next) {
    for (std::string& l : words) l = sjis(l);
    for (std::string& l : next) l = sjis(l);
    // Sorting brings words with the same first two bytes together, so comparing with the last
    // index entry is enough to give each key one entry.
    std::sort(words.begin(), words.end());
    std::sort(next.begin(), next.end());
    std::vector<std::pair<uint16_t, size_t>> index;
    std::string w, n;
    for (const std::string& l : words) {
        uint16_t key = static_cast<uint16_t>(static_cast<uint8_t>(l[0]) << 8 | static_cast<uint8_t>(l[1]));
        if (index.empty() || index.back().first != key) index.push_back({key, w.size()});
        w += l + "\n";
    }
    for (const std::string& l : next) n += l + "\n";
    // Twenty header bytes, then six for each key and six for a closing entry: two keys give 20 +
    // 18 = 38.
    const size_t head = 20 + 6 * (index.size() + 1);
    std::string f(head, '\0');
    f.replace(0, 8, "MIBRPRD1");
    put32(f, 8, static_cast<uint32_t>(index.size() + 1));
    put32(f, 12, static_cast<uint32_t>(head + w.size()));
    put32(f, 16, static_cast<uint32_t>(head + w.size() + n.size()));
    // The extra pass writes the closing entry, key 0 with the offset where the words end, which
    // bounds the last key's words.
    for (size_t i = 0; i <= index.size(); ++i) {
        uint16_t key = i < index.size() ? index[i].first : 0;
        f[20 + 6 * i] = static_cast<char>(key & 0xFF);
        f[21 + 6 * i] = static_cast<char>(key >> 8);
        put32(f, 22 + 6 * i, static_cast<uint32_t>(head + (i < index.size() ? index[i].second : w.size())));
    }
    return f + w + n;
}
