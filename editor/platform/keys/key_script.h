// The key script language of MIBR_KEYS: key names, quoted strings typed
// on a US keyboard, key:SS:AA, { } groups typed ahead together, snap:FILE,
// and # comments.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct ScriptStep {
    enum Kind { type_key, type_group, take_snap };
    Kind kind;
    std::vector<uint16_t> keys;  // one key, or every key of a group
    std::string file;            // for take_snap: a host path
};

// Parses a whole script.  False on a malformed script, with a message
// ("line N: ...") in error.
bool parse_key_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& error);

// The BIOS key (scan code << 8 | ASCII byte) of a key name such as "F1",
// "PgDn", "ShiftTab" or "Ctrl+A" (names are matched without regard to
// case); 0 for an unknown name.
uint16_t key_of_name(const std::string& name);

// The key that types the printable ASCII character c on a US keyboard;
// 0 for any other byte.
uint16_t key_of_char(char c);
