// The window's key mapping: SDL events in, PC keys (scan << 8 | ASCII) out.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "platform/linux/window/window_keys.h"
#include "frontends/us_keyboard.h"

TEST(WindowScale, KeepsWholeFactorsFollowingTheDraggedSide) {
    struct Case {
        int old_w, old_h, new_w, new_h, factor;
    } cases[] = {
        {960, 256, 960, 256, 4},   // unchanged
        {960, 256, 1200, 256, 5},  // width dragged out by one LCD width
        {960, 256, 1100, 256, 5},  // more than half way rounds up
        {960, 256, 1050, 256, 4},  // less than half way snaps back
        {960, 256, 960, 330, 5},   // height dragged: it decides
        {960, 256, 700, 300, 3},   // the width moved further
        {960, 256, 100, 30, 1},    // never below 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(window_scale_after_resize(c.old_w, c.old_h, c.new_w, c.new_h), c.factor)
            << c.new_w << "x" << c.new_h;
    EXPECT_EQ(window_scale_to_fit(1920, 1080), 8);
    EXPECT_EQ(window_scale_to_fit(1000, 200), 3);
    EXPECT_EQ(window_scale_to_fit(10, 10), 1);
}

#if MIBR_HAVE_SDL2

namespace {

SDL_Event down(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = code;
    e.key.keysym.mod = mod;
    return e;
}

SDL_Event up(SDL_Keycode sym, SDL_Scancode code = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE) {
    SDL_Event e = down(sym, code, mod);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

SDL_Event text(const std::string& utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    utf8.copy(e.text.text, sizeof e.text.text - 1);
    return e;
}

SDL_Event window_event(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

std::vector<uint16_t> keys_of(const std::vector<SDL_Event>& events) {
    WindowKeyState state;
    std::vector<uint16_t> out;
    for (const SDL_Event& e : events) window_keys_from_event(state, e, out);
    return out;
}

// A key press as X11 delivers it: the key event, then its text, if any.
std::vector<SDL_Event> press(SDL_Keycode sym, SDL_Scancode code, Uint16 mod, const std::string& typed) {
    std::vector<SDL_Event> v = {down(sym, code, mod)};
    if (!typed.empty()) v.push_back(text(typed));
    v.push_back(up(sym, code, mod));
    return v;
}

}  // namespace

TEST(WindowKeys, SpecialKeysAsTheBiosGivesThem) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        Uint16 mod;
        const char* typed;  // the text event X11 adds, if any
        uint16_t key;
    } cases[] = {
        {"F1", SDLK_F1, 0, "", 0x3B00},         {"F2", SDLK_F2, 0, "", 0x3C00},
        {"F3", SDLK_F3, 0, "", 0x3D00},         {"F4", SDLK_F4, 0, "", 0x3E00},
        {"F5", SDLK_F5, 0, "", 0x3F00},         {"F9", SDLK_F9, 0, "", 0x4300},
        {"F10", SDLK_F10, 0, "", 0x4400},       {"Shift+F1", SDLK_F1, KMOD_LSHIFT, "", 0x5400},
        {"Ctrl+F2", SDLK_F2, KMOD_LCTRL, "", 0x5F00}, {"Alt+F10", SDLK_F10, KMOD_LALT, "", 0x7100},
        {"Up", SDLK_UP, 0, "", 0x4800},         {"Down", SDLK_DOWN, 0, "", 0x5000},
        {"Left", SDLK_LEFT, 0, "", 0x4B00},     {"Right", SDLK_RIGHT, 0, "", 0x4D00},
        {"PgUp", SDLK_PAGEUP, 0, "", 0x4900},   {"PgDn", SDLK_PAGEDOWN, 0, "", 0x5100},
        {"Home", SDLK_HOME, 0, "", 0x4700},     {"End", SDLK_END, 0, "", 0x4F00},
        {"Ins", SDLK_INSERT, 0, "", 0x5200},    {"Del", SDLK_DELETE, 0, "\x7f", 0x5300},
        {"Ctrl+Left", SDLK_LEFT, KMOD_RCTRL, "", 0x7300},
        {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, "", 0x8400},
        {"Esc", SDLK_ESCAPE, 0, "\x1b", 0x011B}, {"Enter", SDLK_RETURN, 0, "\r", 0x1C0D},
        {"Ctrl+Enter", SDLK_RETURN, KMOD_LCTRL, "", 0x1C0A},
        {"Tab", SDLK_TAB, 0, "\t", 0x0F09},     {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, "", 0x0F00},
        {"Backspace", SDLK_BACKSPACE, 0, "\b", 0x0E08},
        {"Ctrl+I", SDLK_i, KMOD_LCTRL, "", 0x1709},
        {"Ctrl+M", SDLK_m, KMOD_RCTRL, "", 0x320D},
        {"Ctrl+H", SDLK_h, KMOD_LCTRL, "", 0x2308},
        {"Ctrl+Shift+X", SDLK_x, KMOD_LCTRL | KMOD_LSHIFT, "", 0x2D18},
        {"Ctrl+[", SDLK_LEFTBRACKET, KMOD_LCTRL, "", 0x1A1B},
        {"Ctrl+Space", SDLK_SPACE, KMOD_LCTRL, " ", 0x3920},
        {"Alt+X", SDLK_x, KMOD_LALT, "x", 0x2D00},
    };
    for (const Case& c : cases) {
        std::vector<SDL_Event> v = press(c.sym, SDL_SCANCODE_UNKNOWN, c.mod, c.typed);
        EXPECT_EQ(keys_of(v), std::vector<uint16_t>{c.key}) << c.name;
    }
}

TEST(WindowKeys, CtrlWithEveryLetter) {
    for (char c = 'a'; c <= 'z'; ++c) {
        auto code = static_cast<SDL_Scancode>(SDL_SCANCODE_A + (c - 'a'));
        EXPECT_EQ(keys_of(press(c, code, KMOD_LCTRL, "")), std::vector<uint16_t>{ctrl_key(c)}) << c;
        // A Cyrillic layout's keycode, the same key.
        EXPECT_EQ(keys_of(press(0x0430 + (c - 'a'), code, KMOD_RCTRL, "")),
                  std::vector<uint16_t>{ctrl_key(c)}) << c;
    }
}

TEST(WindowKeys, EveryPrintableCharacterWithItsUsScanCode) {
    for (int c = 0x20; c <= 0x7E; ++c) {
        std::string s(1, static_cast<char>(c));
        Uint16 mod = std::isupper(c) ? KMOD_LSHIFT : KMOD_NONE;
        SDL_Keycode sym = std::isupper(c) ? std::tolower(c) : c;
        EXPECT_EQ(keys_of(press(sym, SDL_SCANCODE_UNKNOWN, mod, s)),
                  std::vector<uint16_t>{us_key(static_cast<char>(c))}) << s;
    }
}

TEST(WindowKeys, TextOfOtherLayoutsAndScripts) {
    // An AZERTY key types 'a' where a US keyboard has 'q': the character
    // counts, with the scan code of the US key that carries it.
    EXPECT_EQ(keys_of(press(SDLK_a, SDL_SCANCODE_Q, 0, "a")), std::vector<uint16_t>{0x1E61});
    // AltGr (right Alt) characters come as text.
    EXPECT_EQ(keys_of(press(SDLK_q, SDL_SCANCODE_Q, KMOD_RALT, "@")), std::vector<uint16_t>{0x0340});
    // A half-width katakana is its one Shift-JIS byte; other characters
    // have no key.
    EXPECT_EQ(keys_of({text("\uFF71")}), std::vector<uint16_t>{0x00B1});
    // An input method's kana and kanji are their Shift-JIS bytes, typed at
    // once; a character without a Shift-JIS form is left out and counted.
    EXPECT_EQ(keys_of({text("\u00E9\u3042")}), (std::vector<uint16_t>{0x0082, 0x00A0}));
    EXPECT_EQ(keys_of({text("\u6771\u4EAC")}), (std::vector<uint16_t>{0x0093, 0x008C, 0x008B, 0x009E}));
    // Text committed by an input method arrives in one event.
    EXPECT_EQ(keys_of({text("ab")}), (std::vector<uint16_t>{0x1E61, 0x3062}));
}

TEST(WindowKeys, KeypadFollowsNumLock) {
    EXPECT_EQ(keys_of(press(SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7")), std::vector<uint16_t>{0x4737});
    EXPECT_EQ(keys_of(press(SDLK_KP_7, SDL_SCANCODE_KP_7, 0, "")), std::vector<uint16_t>{0x4700});
    EXPECT_EQ(keys_of(press(SDLK_HOME, SDL_SCANCODE_KP_7, 0, "")), std::vector<uint16_t>{0x4700});
    EXPECT_EQ(keys_of(press(SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, "")), std::vector<uint16_t>{0x5300});
    EXPECT_EQ(keys_of(press(SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, "\r")),
              std::vector<uint16_t>{0x1C0D});
    EXPECT_EQ(keys_of(press(SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, "+")), std::vector<uint16_t>{0x4E2B});
}

TEST(WindowKeys, AltWithKeypadDigitsTypesAByte) {
    auto alt_number = [](const std::string& digits, Uint16 extra) {
        std::vector<SDL_Event> v = {down(SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT)};
        for (char d : digits) {
            auto code = d == '0' ? SDL_SCANCODE_KP_0 : static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + (d - '1'));
            auto sym = d == '0' ? SDLK_KP_0 : static_cast<SDL_Keycode>(SDLK_KP_1 + (d - '1'));
            std::vector<SDL_Event> p = press(sym, code, KMOD_LALT | extra, std::string(1, d));
            v.insert(v.end(), p.begin(), p.end());
        }
        v.push_back(up(SDLK_LALT, SDL_SCANCODE_LALT, extra));
        return keys_of(v);
    };
    EXPECT_EQ(alt_number("130", KMOD_NUM), std::vector<uint16_t>{0x0082});  // a lead byte
    EXPECT_EQ(alt_number("177", 0), std::vector<uint16_t>{0x00B1});         // NumLock off as well
    EXPECT_EQ(alt_number("65", KMOD_NUM), std::vector<uint16_t>{0x0041});
    EXPECT_EQ(alt_number("0", KMOD_NUM), std::vector<uint16_t>{});          // no byte 0
    EXPECT_EQ(alt_number("", KMOD_NUM), std::vector<uint16_t>{});           // Alt alone types nothing
    // Only the low byte of a larger number counts.
    EXPECT_EQ(alt_number("321", KMOD_NUM), std::vector<uint16_t>{0x0041});
}

TEST(WindowKeys, ClosingTheWindowIsF3) {
    EXPECT_EQ(keys_of({window_event(SDL_WINDOWEVENT_CLOSE)}), std::vector<uint16_t>{0x3D00});
    EXPECT_EQ(keys_of({window_event(SDL_WINDOWEVENT_EXPOSED)}), std::vector<uint16_t>{});
}

TEST(WindowKeys, TextOfAClaimedKeyIsNotTypedTwice) {
    // Ctrl+C, then a plain c: the text event after the plain key counts
    // again.
    std::vector<SDL_Event> v = {down(SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL), text("c"), up(SDLK_c),
                                down(SDLK_c, SDL_SCANCODE_C, 0), text("c"), up(SDLK_c)};
    EXPECT_EQ(keys_of(v), (std::vector<uint16_t>{0x2E03, 0x2E63}));
    // A claimed key without text does not swallow the next key's text.
    v = {down(SDLK_F1), up(SDLK_F1), down(SDLK_x), text("x")};
    EXPECT_EQ(keys_of(v), (std::vector<uint16_t>{0x3B00, 0x2D78}));
}

TEST(WindowKeys, ClipboardKeysAndTheMiddleButtonAreActions) {
    struct Case {
        const char* name;
        std::vector<SDL_Event> events;
        WindowAction action;
    } cases[] = {
        {"Ctrl+Shift+V", press(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL | KMOD_LSHIFT, "V"), WindowAction::paste_clipboard},
        {"Shift+Insert", press(SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT, ""), WindowAction::paste_clipboard},
        {"Ctrl+Shift+C", press(SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL | KMOD_RSHIFT, "C"), WindowAction::copy_document},
        {"Ctrl+V", press(SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL, ""), WindowAction::none},
        {"Insert", press(SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, ""), WindowAction::none},
    };
    for (const Case& c : cases) {
        WindowKeyState state;
        std::vector<uint16_t> out;
        for (const SDL_Event& e : c.events) window_keys_from_event(state, e, out);
        EXPECT_EQ(state.action, c.action) << c.name;
        // An action types nothing, its text neither.
        if (c.action != WindowAction::none) {
            EXPECT_TRUE(out.empty()) << c.name;
        }
    }
    SDL_Event middle{};
    middle.type = SDL_MOUSEBUTTONDOWN;
    middle.button.button = SDL_BUTTON_MIDDLE;
    WindowKeyState state;
    std::vector<uint16_t> out;
    window_keys_from_event(state, middle, out);
    EXPECT_EQ(state.action, WindowAction::paste_primary);
}

TEST(WindowKeys, CommittedTextWithoutShiftJisIsCounted) {
    WindowKeyState state;
    std::vector<uint16_t> out;
    window_keys_from_event(state, text("a\U0001F600b\U0001F363"), out);
    EXPECT_EQ(out, (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_EQ(state.left_out, 2);
    EXPECT_EQ(state.first_left_out, 0x1F600u);
}

// Every key the window claims, as X11 delivers it (its own text event
// right after it, where it has one), then an input method's commit: the
// commit lands whole, also when it comes before the key is let go.
TEST(WindowKeys, AnInputMethodsCommitAfterEveryClaimedKeyLands) {
    struct Case {
        const char* name;
        SDL_Keycode sym;
        SDL_Scancode code;
        Uint16 mod;
        const char* typed;
    } cases[] = {
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, ""},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, ""},
        {"Left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0, ""},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, ""},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0, ""},
        {"Ctrl+Tab", SDLK_TAB, SDL_SCANCODE_TAB, KMOD_LCTRL, ""},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, ""},
        {"Del", SDLK_DELETE, SDL_SCANCODE_DELETE, 0, ""},
        {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_LCTRL, ""},
        {"Ctrl+Space", SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_LCTRL, " "},
        {"Ctrl+Cyrillic", 0x0441, SDL_SCANCODE_C, KMOD_LCTRL, "\u0441"},
        {"Alt+X", SDLK_x, SDL_SCANCODE_X, KMOD_LALT, "x"},
        {"Ctrl+Shift+V", SDLK_v, SDL_SCANCODE_V, KMOD_LCTRL | KMOD_LSHIFT, ""},
        {"Shift+Insert", SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_LSHIFT, ""},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, "7"},
        {"keypad Home", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, ""},
    };
    const std::vector<uint16_t> ka = {0x0082, 0x00A9}, kaki = {0x0082, 0x00A9, 0x0082, 0x00AB};
    for (const Case& c : cases) {
        const std::vector<uint16_t> alone = keys_of(press(c.sym, c.code, c.mod, c.typed));
        auto with = [&](const std::vector<uint16_t>& committed) {
            std::vector<uint16_t> v = alone;
            v.insert(v.end(), committed.begin(), committed.end());
            return v;
        };
        std::vector<SDL_Event> v = press(c.sym, c.code, c.mod, c.typed);
        v.push_back(text("\u304B"));
        EXPECT_EQ(keys_of(v), with(ka)) << c.name << ", then let go";
        // Twice in a row: nothing is kept from one press to the next.
        v = press(c.sym, c.code, c.mod, c.typed);
        std::vector<SDL_Event> again = press(c.sym, c.code, c.mod, c.typed);
        v.insert(v.end(), again.begin(), again.end());
        v.push_back(text("\u304B\u304D"));
        std::vector<uint16_t> twice = alone;
        twice.insert(twice.end(), alone.begin(), alone.end());
        twice.insert(twice.end(), kaki.begin(), kaki.end());
        EXPECT_EQ(keys_of(v), twice) << c.name << " twice";
        // The commit before the key is let go, with the key's own text or
        // none: a commit of two characters is never a key's.
        v = {down(c.sym, c.code, c.mod)};
        if (*c.typed) v.push_back(text(c.typed));
        v.push_back(text("\u304B\u304D"));
        EXPECT_EQ(keys_of(v), with(kaki)) << c.name << ", still held";
        // A key that brings no text of its own does not take the commit
        // right after it for its own.
        if (!*c.typed) {
            v = {down(c.sym, c.code, c.mod), text("\u304B")};
            EXPECT_EQ(keys_of(v), with(ka)) << c.name << ", commit right after it";
        }
    }
}

// What the input method is composing is kept, never typed, and gone
// when the input method drops it or commits it.
TEST(WindowKeys, TheTextBeingComposedIsKeptNotTyped) {
    auto editing = [](const char* utf8, int start, int length) {
        SDL_Event e{};
        e.type = SDL_TEXTEDITING;
        std::string(utf8).copy(e.edit.text, sizeof e.edit.text - 1);
        e.edit.start = start;
        e.edit.length = length;
        return e;
    };
    WindowKeyState st;
    std::vector<uint16_t> out;
    window_keys_from_event(st, editing("\u304B", 1, -1), out);
    EXPECT_EQ(st.composing, "\u304B");
    EXPECT_EQ(st.composing_cursor, 1);
    // The extended event carries a long text whole.
    std::string long_text;
    for (int i = 0; i < 12; ++i) long_text += "\u306B";
    SDL_Event ext{};
    ext.type = SDL_TEXTEDITING_EXT;
    ext.editExt.text = long_text.data();
    ext.editExt.start = 5;
    ext.editExt.length = -1;
    window_keys_from_event(st, ext, out);
    EXPECT_EQ(st.composing, long_text);
    EXPECT_EQ(st.composing_cursor, 5);
    // A clause being converted is marked by its place and length; no
    // cursor is given then.
    window_keys_from_event(st, editing("\u65E5\u672C\u8A9E\u3092", 0, 3), out);
    EXPECT_EQ(st.composing, "\u65E5\u672C\u8A9E\u3092");
    EXPECT_EQ(st.composing_cursor, -1);
    EXPECT_EQ(st.clause_start, 0);
    EXPECT_EQ(st.clause_length, 3);
    // SDL before 2.0.22 sends a long text in pieces of up to 31 bytes,
    // each with its place and its length.
    WindowKeyState old_sdl;
    old_sdl.editing_in_pieces = true;
    window_keys_from_event(old_sdl, editing(long_text.substr(0, 30).c_str(), 0, 10), out);
    window_keys_from_event(old_sdl, editing(long_text.substr(30).c_str(), 10, 2), out);
    EXPECT_EQ(old_sdl.composing, long_text);
    EXPECT_EQ(old_sdl.composing_cursor, -1);
    EXPECT_EQ(old_sdl.clause_start, -1);
    window_keys_from_event(old_sdl, editing("\u304B", 0, 1), out);
    EXPECT_EQ(old_sdl.composing, "\u304B");
    EXPECT_TRUE(out.empty());
    // Dropped: an empty text.
    window_keys_from_event(st, editing("", 0, 0), out);
    EXPECT_EQ(st.composing, "");
    EXPECT_TRUE(out.empty());
}

#else

TEST(WindowKeys, NeedsSdl2) { GTEST_SKIP() << "built without SDL2"; }

#endif
