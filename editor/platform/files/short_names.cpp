// VFAT's alias of a long name, as a Linux or Windows FAT file system makes
// it, so that a name a DOS program cannot take is reached by one it can.
#include "platform/files/short_names.h"

#include <strings.h>

#include <cstdint>
#include <cstring>

#include "platform/encoding/utf8.h"

namespace {

constexpr unsigned most_tail = 999999;

// The punctuation a DOS name may hold besides letters and digits.
bool dos_punctuation(uint8_t c) { return c != 0 && std::strchr("!#$%&'()-@^_`{}~", c) != nullptr; }

// The characters of part as they go into a short name: dots and spaces
// dropped, letters in upper case, each character (a whole UTF-8 sequence,
// or a byte that begins none) outside the DOS set as "_".
std::string short_characters(const std::string& part) {
    std::string out;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(part.data());
    size_t n = part.size();
    while (n > 0) {
        uint8_t c = *p;
        size_t length = 1;
        if (c >= 0x80) {
            Utf8Char u = decode_utf8(p, n);
            if (u.length > 0) length = u.length;
            out += '_';
        } else if (c == '.' || c == ' ') {
            // dropped
        } else if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 'a' + 'A');
        } else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || dos_punctuation(c)) {
            out += static_cast<char>(c);
        } else {
            out += '_';
        }
        p += length;
        n -= length;
    }
    return out;
}

}  // namespace

std::string short_name_with_tail(const std::string& long_name, unsigned n) {
    // The extension follows the last dot, unless that dot ends the name or
    // only dots and spaces stand before it (".memo" is MEMO~1, no extension).
    std::string base = long_name, extension;
    size_t dot = long_name.rfind('.');
    if (dot != std::string::npos && dot + 1 < long_name.size() &&
        long_name.find_first_not_of(". ") < dot) {
        base = long_name.substr(0, dot);
        extension = short_characters(long_name.substr(dot + 1)).substr(0, 3);
    }
    base = short_characters(base);
    if (base.empty()) base = "_";
    std::string tail = "~" + std::to_string(n);
    std::string name = base.substr(0, 8 - tail.size() < 6 ? 8 - tail.size() : 6) + tail;
    return extension.empty() ? name : name + "." + extension;
}

std::string make_short_name(const std::string& long_name, const std::vector<std::string>& taken) {
    for (unsigned n = 1; n <= most_tail; ++n) {
        std::string name = short_name_with_tail(long_name, n);
        bool free = true;
        for (const std::string& t : taken)
            if (strcasecmp(t.c_str(), name.c_str()) == 0) {
                free = false;
                break;
            }
        if (free) return name;
    }
    return "";
}
