// US-layout scan codes and the BIOS's codes for modified keys.
#include "platform/keys/pc_keys.h"

namespace pc_keys {

namespace {

// Scan codes of the character keys; shifted characters share their key's.
struct KeyCap {
    uint8_t scan;
    char plain;
    char shifted;
};

// Both characters of a key lead to the same scan code; the space bar lists its character twice, as
// Shift does not change it.
constexpr KeyCap key_caps[] = {
    {0x02, '1', '!'}, {0x03, '2', '@'}, {0x04, '3', '#'}, {0x05, '4', '$'}, {0x06, '5', '%'},
    {0x07, '6', '^'}, {0x08, '7', '&'}, {0x09, '8', '*'}, {0x0A, '9', '('}, {0x0B, '0', ')'},
    {0x0C, '-', '_'}, {0x0D, '=', '+'}, {0x10, 'q', 'Q'}, {0x11, 'w', 'W'}, {0x12, 'e', 'E'},
    {0x13, 'r', 'R'}, {0x14, 't', 'T'}, {0x15, 'y', 'Y'}, {0x16, 'u', 'U'}, {0x17, 'i', 'I'},
    {0x18, 'o', 'O'}, {0x19, 'p', 'P'}, {0x1A, '[', '{'}, {0x1B, ']', '}'}, {0x1E, 'a', 'A'},
    {0x1F, 's', 'S'}, {0x20, 'd', 'D'}, {0x21, 'f', 'F'}, {0x22, 'g', 'G'}, {0x23, 'h', 'H'},
    {0x24, 'j', 'J'}, {0x25, 'k', 'K'}, {0x26, 'l', 'L'}, {0x27, ';', ':'}, {0x28, '\'', '"'},
    {0x29, '`', '~'}, {0x2B, '\\', '|'}, {0x2C, 'z', 'Z'}, {0x2D, 'x', 'X'}, {0x2E, 'c', 'C'},
    {0x2F, 'v', 'V'}, {0x30, 'b', 'B'}, {0x31, 'n', 'N'}, {0x32, 'm', 'M'}, {0x33, ',', '<'},
    {0x34, '.', '>'}, {0x35, '/', '?'}, {0x39, ' ', ' '},
};

}  // namespace

// No key in the table has scan code 0, so 0 can tell callers that no key types c.
uint8_t scan_of(uint8_t c) {
    for (const KeyCap& k : key_caps)
        if (static_cast<uint8_t>(k.plain) == c || static_cast<uint8_t>(k.shifted) == c) return k.scan;
    return 0;
}

uint16_t for_char(uint8_t c) {
    uint8_t scan = scan_of(c);
    return scan ? make(scan, c) : 0;
}

uint16_t ctrl_with(uint8_t c) {
    if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
    // A letter's control code is its capital less 40h: 'c' becomes 'C' (43h), then 03h, and with
    // scan code 2Eh the key is 2E03h.
    if (c >= 'A' && c <= 'Z') return make(scan_of(c), static_cast<uint8_t>(c - 0x40));
    switch (c) {
    case '[': case '{': return make(0x1A, 0x1B);
    case '\\': case '|': return make(0x2B, 0x1C);
    case ']': case '}': return make(0x1B, 0x1D);
    case '6': case '^': return make(0x07, 0x1E);
    case '-': case '_': return make(0x0C, 0x1F);
    // The character is 0 here, but the scan code keeps the key apart from the 0 that means no such
    // key.
    case '2': case '@': return make(0x03, 0x00);
    case ' ': return make(0x39, 0x20);
    default: return 0;
    }
}

// Alt keys carry no character, so the scan code alone tells them apart.
uint16_t alt_with(uint8_t c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<uint8_t>(c - 'A' + 'a');
    if (c >= 'a' && c <= 'z') return make(scan_of(c), 0);
    // The digit row has codes of its own here, not those of key_caps: '1' is 78h, '9' 80h, and '0'
    // follows at 81h as it does on the keyboard.
    if (c >= '1' && c <= '9') return make(static_cast<uint8_t>(0x78 + c - '1'), 0);
    if (c == '0') return make(0x81, 0);
    if (c == '-') return make(0x82, 0);
    if (c == '=') return make(0x83, 0);
    return 0;
}

// With several modifiers held, Alt wins over Ctrl and Ctrl over Shift. The range check matters
// because the sets adjoin: Shift+F10 is 5Dh, and one more would be Ctrl+F1, 5Eh.
uint16_t function_key(int n, int modifiers) {
    if (n < 1 || n > 10) return 0;
    uint8_t base = 0x3B;
    if (modifiers & alt)
        base = 0x68;
    else if (modifiers & ctrl)
        base = 0x5E;
    else if (modifiers & shift)
        base = 0x54;
    return make(static_cast<uint8_t>(base + n - 1), 0);
}

uint16_t with_ctrl(uint16_t plain_key) {
    switch (plain_key) {
    case left: return ctrl_left;
    case right: return ctrl_right;
    case home: return ctrl_home;
    case end: return ctrl_end;
    case page_up: return ctrl_page_up;
    case page_down: return ctrl_page_down;
    // A key without a Ctrl form here passes unchanged, so the result is not 0 unless the argument
    // was.
    default: return plain_key;
    }
}

uint16_t keypad_char(uint8_t c) {
    // Indexed by the digit's value, not by its place on the pad: '7' gives 4737h, where the top
    // row's 7 is 0837h.
    static const uint8_t digit_scans[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
    if (c >= '0' && c <= '9') return make(digit_scans[c - '0'], c);
    switch (c) {
    case '.': return make(0x53, '.');
    case '*': return make(0x37, '*');
    case '-': return make(0x4A, '-');
    case '+': return make(0x4E, '+');
    case '/': return make(0x35, '/');
    default: return 0;
    }
}

}  // namespace pc_keys
