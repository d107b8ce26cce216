// BIOS keys of the PC keyboard (US layout): scan code << 8 | ASCII byte.
#include "platform/keys/key_script.h"

#include <strings.h>

#include <cctype>

namespace {

struct NamedKey {
    const char* name;
    uint16_t key;
};

constexpr NamedKey named_keys[] = {
    {"F1", 0x3B00},    {"F2", 0x3C00},    {"F3", 0x3D00},   {"F4", 0x3E00},   {"F5", 0x3F00},
    {"F6", 0x4000},    {"F7", 0x4100},    {"F8", 0x4200},   {"F9", 0x4300},   {"F10", 0x4400},
    {"Up", 0x4800},    {"Down", 0x5000},  {"Left", 0x4B00}, {"Right", 0x4D00}, {"PgUp", 0x4900},
    {"PgDn", 0x5100},  {"Home", 0x4700},  {"End", 0x4F00},  {"Ins", 0x5200},  {"Del", 0x5300},
    {"Esc", 0x011B},   {"Enter", 0x1C0D}, {"Tab", 0x0F09},  {"ShiftTab", 0x0F00},
    {"BS", 0x0E08},    {"Space", 0x3920},
};

// Scan codes of the letters A to Z.
constexpr uint8_t letter_scan[26] = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Scan codes of the other printable characters, unshifted and shifted
// forms side by side.
struct CharScan {
    char c;
    uint8_t scan;
};
constexpr CharScan char_scans[] = {
    {' ', 0x39},  {'1', 0x02}, {'!', 0x02}, {'2', 0x03}, {'@', 0x03}, {'3', 0x04}, {'#', 0x04},
    {'4', 0x05},  {'$', 0x05}, {'5', 0x06}, {'%', 0x06}, {'6', 0x07}, {'^', 0x07}, {'7', 0x08},
    {'&', 0x08},  {'8', 0x09}, {'*', 0x09}, {'9', 0x0A}, {'(', 0x0A}, {'0', 0x0B}, {')', 0x0B},
    {'-', 0x0C},  {'_', 0x0C}, {'=', 0x0D}, {'+', 0x0D}, {'[', 0x1A}, {'{', 0x1A}, {']', 0x1B},
    {'}', 0x1B},  {';', 0x27}, {':', 0x27}, {'\'', 0x28}, {'"', 0x28}, {'`', 0x29}, {'~', 0x29},
    {'\\', 0x2B}, {'|', 0x2B}, {',', 0x33}, {'<', 0x33}, {'.', 0x34}, {'>', 0x34}, {'/', 0x35},
    {'?', 0x35},
};

}  // namespace

uint16_t key_of_name(const std::string& name) {
    for (const NamedKey& k : named_keys)
        if (strcasecmp(k.name, name.c_str()) == 0) return k.key;
    if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl+", 5) == 0 &&
        std::isalpha(static_cast<unsigned char>(name[5]))) {
        int letter = std::toupper(static_cast<unsigned char>(name[5]));
        return static_cast<uint16_t>(letter_scan[letter - 'A'] << 8 | (letter - 0x40));
    }
    return 0;
}

uint16_t key_of_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    if (u < 0x20 || u > 0x7E) return 0;
    if (std::isalpha(u)) return static_cast<uint16_t>(letter_scan[std::toupper(u) - 'A'] << 8 | u);
    for (const CharScan& s : char_scans)
        if (s.c == c) return static_cast<uint16_t>(s.scan << 8 | u);
    return 0;
}
