// DOM keyboard events to PC keys.
#include "platform/browser/dom_keys.h"

#include <cstring>

#include "platform/keys/pc_keys.h"
#include "platform/encoding/text_keys.h"
#include "platform/encoding/utf8.h"

#include <vector>

namespace {

using namespace pc_keys;

struct NamedKey {
    const char* name;
    uint16_t key;
};

constexpr NamedKey cursor_keys[] = {
    {"Home", home},       {"ArrowUp", up},     {"PageUp", page_up}, {"ArrowLeft", left},
    {"ArrowRight", right}, {"End", end},       {"ArrowDown", down}, {"PageDown", page_down},
    {"Insert", insert},    {"Delete", del},
};

bool same(const char* a, const char* b) { return std::strcmp(a, b) == 0; }
bool starts_with(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

void add(DomKeys& out, uint16_t key) {
    if (key && out.count < 4) out.keys[out.count++] = key;
}

// The one Unicode character that key holds, 0 when it holds more or none.
uint32_t single_codepoint(const char* key) {
    size_t n = std::strlen(key);
    if (n == 0) return 0;
    Utf8Char c = decode_utf8(reinterpret_cast<const uint8_t*>(key), n);
    return c.length == n ? c.code_point : 0;
}

// The ASCII character printed on a letter or digit key of the main rows
// ("KeyQ" gives 'q', "Digit1" '1'); 0 for other keys.
uint8_t character_of_code(const char* code) {
    if (starts_with(code, "Key") && code[3] >= 'A' && code[3] <= 'Z' && code[4] == 0)
        return static_cast<uint8_t>(code[3] - 'A' + 'a');
    if (starts_with(code, "Digit") && code[5] >= '0' && code[5] <= '9' && code[6] == 0)
        return static_cast<uint8_t>(code[5]);
    if (same(code, "Minus")) return '-';
    if (same(code, "Equal")) return '=';
    if (same(code, "BracketLeft")) return '[';
    if (same(code, "BracketRight")) return ']';
    if (same(code, "Backslash")) return '\\';
    if (same(code, "Space")) return ' ';
    return 0;
}

// The digit of a keypad key, -1 for other keys.
int keypad_digit(const char* code) {
    if (starts_with(code, "Numpad") && code[6] >= '0' && code[6] <= '9' && code[7] == 0) return code[6] - '0';
    return -1;
}

// n for "F1" to "F10", 0 for other keys.
int function_key_number(const char* key) {
    if (key[0] != 'F' || key[1] < '1' || key[1] > '9') return 0;
    if (key[2] == 0) return key[1] - '0';
    return key[1] == '1' && key[2] == '0' && key[3] == 0 ? 10 : 0;
}

// The event gives key and is the editor's.
DomKeys claimed(DomKeys out, uint16_t key) {
    add(out, key);
    out.claimed = true;
    return out;
}

uint16_t cursor_key(const char* key) {
    for (const NamedKey& k : cursor_keys)
        if (same(k.name, key)) return k.key;
    return 0;
}

}  // namespace

DomKeys dom_key_down(DomKeyState& st, const char* key, const char* code, int mods) {
    DomKeys out = {{0, 0, 0, 0}, 0, false};
    if (!key || !code) return out;
    const bool shift_held = mods & dom_shift, ctrl_held = mods & dom_ctrl, alt_held = mods & dom_alt;
    // Shortcuts of the desktop and the browser stay theirs.
    if (mods & dom_meta) return out;
    const int plain_mods = (shift_held ? shift : 0) | (ctrl_held ? ctrl : 0) | (alt_held ? alt : 0);

    int digit = keypad_digit(code);
    if (digit >= 0 && alt_held && !ctrl_held) {
        alt_keypad_digit(st.alt_keypad, digit);
        out.claimed = true;
        return out;
    }
    if (int n = function_key_number(key)) return claimed(out, function_key(n, plain_mods));
    if (uint16_t nav = cursor_key(key)) return claimed(out, ctrl_held ? with_ctrl(nav) : nav);
    if (same(key, "Escape")) return claimed(out, esc);
    if (same(key, "Enter")) return claimed(out, ctrl_held ? ctrl_enter : enter);
    if (same(key, "Backspace")) return claimed(out, ctrl_held ? ctrl_backspace : backspace);
    if (same(key, "Tab")) {
        // Ctrl+Tab and Alt+Tab belong to the browser and the desktop.
        if (ctrl_held || alt_held) return out;
        return claimed(out, shift_held ? shift_tab : tab);
    }
    uint32_t c = single_codepoint(key);
    if (!c) return out;  // Shift, Alt, Dead, Process (an input method) and the like
    if (starts_with(code, "Numpad")) {
        return claimed(out, ctrl_held || alt_held ? 0 : keypad_char(static_cast<uint8_t>(c < 0x80 ? c : 0)));
    }
    // Ctrl with Alt is AltGr on some desktops: its characters are text.
    if (ctrl_held != alt_held) {
        // The key's position decides, as the PC's scan codes do, so that
        // layouts without Latin letters still have Ctrl+A.
        uint8_t at = character_of_code(code);
        uint8_t ascii = at ? at : (c >= 0x20 && c < 0x7F ? static_cast<uint8_t>(c) : 0);
        uint16_t k = !ascii ? 0 : ctrl_held ? ctrl_with(ascii) : alt_with(ascii);
        return k ? claimed(out, k) : out;
    }
    // A character as text types it: a kana layout's key gives its two
    // Shift-JIS bytes.
    std::vector<uint16_t> keys;
    append_char_keys(c, keys);
    for (uint16_t k : keys) add(out, k);
    out.claimed = true;
    return out;
}

DomKeys dom_key_up(DomKeyState& st, const char* key, const char*) {
    DomKeys out = {{0, 0, 0, 0}, 0, false};
    uint16_t typed;
    if (key && same(key, "Alt") && alt_keypad_release(st.alt_keypad, typed)) {
        add(out, typed);
        out.claimed = true;
    }
    return out;
}
