// DOM key events to PC keys: every kind of key the editor uses, the keys
// the browser keeps, and Alt with keypad digits.
#include "platform/browser/dom_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint16_t> keys_of(const DomKeys& k) { return std::vector<uint16_t>(k.keys, k.keys + k.count); }

struct Case {
    const char* key;
    const char* code;
    int modifiers;
    std::vector<uint16_t> keys;
    bool claimed;
};

class DomKeyDown : public ::testing::TestWithParam<Case> {};

TEST_P(DomKeyDown, GivesTheBiosKey) {
    const Case& c = GetParam();
    DomKeyState state;
    DomKeys k = dom_key_down(state, c.key, c.code, c.modifiers);
    EXPECT_EQ(keys_of(k), c.keys) << c.key << " " << c.code << " mods " << c.modifiers;
    EXPECT_EQ(k.claimed, c.claimed) << c.key << " " << c.code;
}

// Half-width katakana "a" (U+FF71) in UTF-8.
const char* const katakana_a = "\xEF\xBD\xB1";

INSTANTIATE_TEST_SUITE_P(
    Keys, DomKeyDown,
    ::testing::Values(
        Case{"a", "KeyA", 0, {0x1E61}, true},
        Case{"A", "KeyA", dom_shift, {0x1E41}, true},
        Case{"!", "Digit1", dom_shift, {0x0221}, true},
        Case{" ", "Space", 0, {0x3920}, true},
        Case{"Enter", "Enter", 0, {0x1C0D}, true},
        Case{"Enter", "NumpadEnter", 0, {0x1C0D}, true},
        Case{"Enter", "Enter", dom_ctrl, {0x1C0A}, true},
        Case{"Backspace", "Backspace", 0, {0x0E08}, true},
        Case{"Tab", "Tab", 0, {0x0F09}, true},
        Case{"Tab", "Tab", dom_shift, {0x0F00}, true},
        Case{"Tab", "Tab", dom_ctrl, {}, false},           // the browser's tab switch
        Case{"Escape", "Escape", 0, {0x011B}, true},
        Case{"F1", "F1", 0, {0x3B00}, true},
        Case{"F3", "F3", 0, {0x3D00}, true},
        Case{"F10", "F10", 0, {0x4400}, true},
        Case{"F2", "F2", dom_shift, {0x5500}, true},
        Case{"F11", "F11", 0, {}, false},                  // full screen stays the browser's
        Case{"ArrowLeft", "ArrowLeft", 0, {0x4B00}, true},
        Case{"ArrowLeft", "ArrowLeft", dom_ctrl, {0x7300}, true},
        Case{"PageDown", "PageDown", 0, {0x5100}, true},
        Case{"Home", "Home", dom_ctrl, {0x7700}, true},
        Case{"Delete", "Delete", 0, {0x5300}, true},
        Case{"e", "KeyE", dom_ctrl, {0x1205}, true},
        Case{"i", "KeyI", dom_ctrl, {0x1709}, true},
        Case{"v", "KeyV", dom_ctrl, {0x2F16}, true},
        // A Cyrillic layout: Ctrl with the key in A's place is still Ctrl+A.
        Case{"\xD1\x84", "KeyA", dom_ctrl, {0x1E01}, true},
        Case{"x", "KeyX", dom_alt, {0x2D00}, true},
        Case{"1", "Digit1", dom_alt, {0x7800}, true},
        Case{"1", "Digit1", dom_ctrl, {}, false},          // the BIOS gives nothing
        Case{"c", "KeyC", dom_meta, {}, false},            // the desktop's shortcut
        // AltGr as Ctrl+Alt types its character.
        Case{"@", "KeyQ", dom_ctrl | dom_alt, {0x0340}, true},
        // The keypad with NumLock on and off.
        Case{"7", "Numpad7", 0, {0x4737}, true},
        Case{"Home", "Numpad7", 0, {0x4700}, true},
        Case{".", "NumpadDecimal", 0, {0x532E}, true},
        Case{"+", "NumpadAdd", 0, {0x4E2B}, true},
        Case{katakana_a, "KeyA", 0, {0x00B1}, true},
        Case{"\xC3\xA9", "KeyE", 0, {}, true},              // no BIOS byte for it; not typed
        Case{"Shift", "ShiftLeft", dom_shift, {}, false},
        Case{"Dead", "BracketLeft", 0, {}, false},
        Case{"Process", "KeyK", 0, {}, false}));           // an input method's key

TEST(DomKeyAlt, KeypadDigitsTypeTheirByteWhenAltIsReleased) {
    DomKeyState state;
    for (const char* code : {"Numpad1", "Numpad7", "Numpad7"}) {
        DomKeys k = dom_key_down(state, "Home", code, dom_alt);  // NumLock makes no difference
        EXPECT_EQ(k.count, 0);
        EXPECT_TRUE(k.claimed);
    }
    DomKeys up = dom_key_up(state, "Alt", "AltLeft");
    EXPECT_EQ(keys_of(up), std::vector<uint16_t>{0x00B1});
    // The next Alt starts afresh; releasing a letter key types nothing.
    EXPECT_EQ(dom_key_up(state, "a", "KeyA").count, 0);
    dom_key_down(state, "2", "Numpad2", dom_alt);
    dom_key_down(state, "5", "Numpad5", dom_alt);
    dom_key_down(state, "6", "Numpad6", dom_alt);
    dom_key_down(state, "5", "Numpad5", dom_alt);
    // Past 255 the value wraps, as the BIOS's does: 2565 mod 256 = 5.
    EXPECT_EQ(keys_of(dom_key_up(state, "Alt", "AltLeft")), std::vector<uint16_t>{0x0005});
}

TEST(DomKeyAlt, AltAndZeroAloneTypesNothing) {
    DomKeyState state;
    dom_key_down(state, "0", "Numpad0", dom_alt);
    EXPECT_EQ(dom_key_up(state, "Alt", "AltLeft").count, 0);
    EXPECT_EQ(dom_key_up(state, "Alt", "AltLeft").claimed, false);
}

}  // namespace
