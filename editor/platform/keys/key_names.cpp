// The key script's key names, and the characters it types, as BIOS keys of
// the PC keyboard (pc_keys.h).
#include "platform/keys/key_script.h"
#include "platform/keys/pc_keys.h"

#include <strings.h>

#include <cctype>

namespace {

struct NamedKey {
    const char* name;
    uint16_t key;
};

using namespace pc_keys;

constexpr NamedKey named_keys[] = {
    {"F1", 0x3B00},  {"F2", 0x3C00},     {"F3", 0x3D00},    {"F4", 0x3E00},   {"F5", 0x3F00},
    {"F6", 0x4000},  {"F7", 0x4100},     {"F8", 0x4200},    {"F9", 0x4300},   {"F10", 0x4400},
    {"Up", up},      {"Down", down},     {"Left", left},    {"Right", right}, {"PgUp", page_up},
    {"PgDn", page_down}, {"Home", home}, {"End", end},      {"Ins", insert},  {"Del", del},
    {"Esc", esc},    {"Enter", enter},   {"Tab", tab},      {"ShiftTab", shift_tab},
    {"BS", backspace}, {"Space", 0x3920},
};

}  // namespace

// The table is searched first, ignoring case. Since no entry has the value 0, 0 is free to mean an
// unknown name, which the script parser turns into an error.
uint16_t key_of_name(const std::string& name) {
    for (const NamedKey& k : named_keys)
        if (strcasecmp(k.name, name.c_str()) == 0) return k.key;
    // Exactly six characters, so name[5] exists and nothing follows the letter: "ctrl+a" gives
    // 1E01h, while "Ctrl+Left" falls through to 0.
    if (name.size() == 6 && strncasecmp(name.c_str(), "Ctrl+", 5) == 0 &&
        std::isalpha(static_cast<unsigned char>(name[5])))
        return ctrl_with(static_cast<uint8_t>(name[5]));
    return 0;
}

// Shifted characters come out with their own ASCII byte: 'A' is 1E41h, 'a' 1E61h.
uint16_t key_of_char(char c) {
    return for_char(static_cast<uint8_t>(c));
}
