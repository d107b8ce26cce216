// Text as the LCD shows it: every ASCII character in its full-width form.
#include "support/harness.h"

namespace {

// Full-width Shift-JIS trail bytes (lead byte 81h) of the ASCII punctuation
// and the space.
struct Punctuation {
    char c;
    unsigned char trail;
};
constexpr Punctuation punctuation[] = {
    {' ', 0x40}, {',', 0x43}, {'.', 0x44}, {':', 0x46}, {';', 0x47}, {'?', 0x48}, {'!', 0x49},
    {'^', 0x4F}, {'_', 0x51}, {'/', 0x5E}, {'~', 0x60}, {'|', 0x62}, {'`', 0x65}, {'\'', 0x66},
    {'"', 0x68}, {'(', 0x69}, {')', 0x6A}, {'[', 0x6D}, {']', 0x6E}, {'{', 0x6F}, {'}', 0x70},
    {'+', 0x7B}, {'-', 0x7C}, {'=', 0x81}, {'<', 0x83}, {'>', 0x84}, {'\\', 0x8F}, {'$', 0x90},
    {'%', 0x93}, {'#', 0x94}, {'&', 0x95}, {'*', 0x96}, {'@', 0x97},
};

// The full-width Shift-JIS form of a printable ASCII character.
std::string sjis_full_width(unsigned char u) {
    if ((u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return {'\x82', static_cast<char>(u + 0x1F)};
    if (u >= 'a' && u <= 'z') return {'\x82', static_cast<char>(u + 0x20)};
    for (const Punctuation& p : punctuation)
        if (static_cast<unsigned char>(p.c) == u) return {'\x81', static_cast<char>(p.trail)};
    return std::string();
}

}  // namespace

std::string full_width(const std::string& utf8_text) {
    std::string out;
    for (char c : utf8_text) {
        std::string wide = sjis_full_width(static_cast<unsigned char>(c));
        if (wide.empty())
            out += c;  // not printable ASCII: kept as it is
        else
            out += utf8(wide);
    }
    return out;
}
