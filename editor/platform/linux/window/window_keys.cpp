// SDL events to PC keys, and the window's scale factors.
#include "platform/linux/window/window_keys.h"

#include <cstdlib>
#include <cstring>

#include "platform/keys/pc_keys.h"
#include "platform/encoding/text_keys.h"
#include "platform/encoding/utf8.h"

namespace {
constexpr int lcd_width = 240;
constexpr int lcd_height = 64;
}  // namespace

int window_scale_to_fit(int w, int h) {
    int f = w / lcd_width < h / lcd_height ? w / lcd_width : h / lcd_height;
    return f < 1 ? 1 : f;
}

int window_scale_after_resize(int old_w, int old_h, int new_w, int new_h) {
    // Compare the two drags in LCD units, so that a pure height drag of 64
    // pixels counts as much as a width drag of 240.
    long dw = std::labs(static_cast<long>(new_w) - old_w) * lcd_height;
    long dh = std::labs(static_cast<long>(new_h) - old_h) * lcd_width;
    int f = dw >= dh ? (new_w + lcd_width / 2) / lcd_width : (new_h + lcd_height / 2) / lcd_height;
    return f < 1 ? 1 : f;
}

#if MIBR_HAVE_SDL2

namespace {

using namespace pc_keys;

// The keypad digit a key stands for, -1 when it is none.
int keypad_digit(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_KP_0: return 0;
    case SDL_SCANCODE_KP_1: return 1;
    case SDL_SCANCODE_KP_2: return 2;
    case SDL_SCANCODE_KP_3: return 3;
    case SDL_SCANCODE_KP_4: return 4;
    case SDL_SCANCODE_KP_5: return 5;
    case SDL_SCANCODE_KP_6: return 6;
    case SDL_SCANCODE_KP_7: return 7;
    case SDL_SCANCODE_KP_8: return 8;
    case SDL_SCANCODE_KP_9: return 9;
    default: return -1;
    }
}

// The cursor-block key of a keypad key with NumLock off; 0 for none.
uint16_t keypad_navigation(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_KP_7: return home;
    case SDL_SCANCODE_KP_8: return up;
    case SDL_SCANCODE_KP_9: return page_up;
    case SDL_SCANCODE_KP_4: return left;
    case SDL_SCANCODE_KP_6: return right;
    case SDL_SCANCODE_KP_1: return end;
    case SDL_SCANCODE_KP_2: return down;
    case SDL_SCANCODE_KP_3: return page_down;
    case SDL_SCANCODE_KP_0: return insert;
    case SDL_SCANCODE_KP_PERIOD: return del;
    default: return 0;
    }
}

uint16_t cursor_block(SDL_Keycode sym) {
    switch (sym) {
    case SDLK_HOME: return home;
    case SDLK_UP: return up;
    case SDLK_PAGEUP: return page_up;
    case SDLK_LEFT: return left;
    case SDLK_RIGHT: return right;
    case SDLK_END: return end;
    case SDLK_DOWN: return down;
    case SDLK_PAGEDOWN: return page_down;
    case SDLK_INSERT: return insert;
    case SDLK_DELETE: return del;
    default: return 0;
    }
}

// The character a keypad key types with NumLock on; 0 for none.
uint8_t keypad_character(SDL_Scancode code) {
    int d = keypad_digit(code);
    if (d >= 0) return static_cast<uint8_t>('0' + d);
    switch (code) {
    case SDL_SCANCODE_KP_PERIOD: return '.';
    case SDL_SCANCODE_KP_MULTIPLY: return '*';
    case SDL_SCANCODE_KP_MINUS: return '-';
    case SDL_SCANCODE_KP_PLUS: return '+';
    case SDL_SCANCODE_KP_DIVIDE: return '/';
    default: return 0;
    }
}

// A key-down event: whether it was claimed here (its text event, if any,
// is then dropped), with its PC key, 0 when it gives none.
bool key_down(WindowKeyState& st, const SDL_Keysym& k, uint16_t& key) {
    key = 0;
    const SDL_Keycode sym = k.sym;
    const bool shift_held = k.mod & KMOD_SHIFT;
    const bool ctrl_held = k.mod & KMOD_CTRL;
    // Right Alt is AltGr on many layouts: its characters come as text.
    const bool alt_held = k.mod & KMOD_LALT;
    const bool any_alt = k.mod & (KMOD_LALT | KMOD_RALT);
    const bool numlock = k.mod & KMOD_NUM;
    int mods = (shift_held ? shift : 0) | (ctrl_held ? ctrl : 0) | (alt_held ? alt : 0);

    int digit = keypad_digit(k.scancode);
    if (digit >= 0 && any_alt && !ctrl_held) {
        alt_keypad_digit(st.alt_keypad, digit);
        return true;
    }
    // The desktop's clipboard keys: Ctrl+Shift+V and Shift+Insert paste,
    // Ctrl+Shift+C copies the document.
    if (ctrl_held && shift_held && !any_alt && (sym == SDLK_v || sym == SDLK_c)) {
        st.action = sym == SDLK_v ? WindowAction::paste_clipboard : WindowAction::copy_document;
        return true;
    }
    if (sym == SDLK_INSERT && shift_held && !ctrl_held && !any_alt) {
        st.action = WindowAction::paste_clipboard;
        return true;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        key = function_key(sym - SDLK_F1 + 1, mods);
        return true;
    }
    if (uint16_t nav = cursor_block(sym)) {
        key = ctrl_held ? with_ctrl(nav) : nav;
        return true;
    }
    switch (sym) {
    case SDLK_ESCAPE: key = esc; return true;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER: key = ctrl_held ? ctrl_enter : enter; return true;
    case SDLK_BACKSPACE: key = ctrl_held ? ctrl_backspace : backspace; return true;
    case SDLK_TAB:
        if (!ctrl_held && !any_alt) key = shift_held ? shift_tab : tab;
        return true;
    default: break;
    }
    if (keypad_navigation(k.scancode) || keypad_character(k.scancode)) {
        uint16_t nav = keypad_navigation(k.scancode);
        if (nav && (!numlock || shift_held))
            key = ctrl_held ? with_ctrl(nav) : nav;
        else if (!ctrl_held && !any_alt)
            key = keypad_char(keypad_character(k.scancode));
        return true;
    }
    SDL_Keycode c = sym;
    // Layouts without Latin letters still have Ctrl and Alt with the
    // letter keys' positions.
    if ((c < 0x20 || c >= 0x7F) && k.scancode >= SDL_SCANCODE_A && k.scancode <= SDL_SCANCODE_Z)
        c = 'a' + (k.scancode - SDL_SCANCODE_A);
    if (c >= 0x20 && c < 0x7F) {
        if (ctrl_held && !any_alt) {
            key = ctrl_with(static_cast<uint8_t>(c));
            return true;
        }
        if (alt_held && !ctrl_held) {
            key = alt_with(static_cast<uint8_t>(c));
            return true;
        }
    }
    return false;
}

// Whether a key can bring a text event of its own: a character key that
// Ctrl does not turn into a control character (Alt with a letter, Ctrl
// with a digit or with a letter of a layout without Control forms), or a
// keypad key that types its character.  F-keys, the cursor block, Esc,
// Enter, Tab, Backspace and Ctrl with a Latin letter bring none: after
// them the next text is an input method's.
bool key_may_bring_text(const SDL_Keysym& k) {
    if (keypad_character(k.scancode)) {
        const bool navigates = keypad_navigation(k.scancode) && (!(k.mod & KMOD_NUM) || (k.mod & KMOD_SHIFT));
        return !navigates;
    }
    if (k.sym & SDLK_SCANCODE_MASK || k.sym < 0x20 || k.sym == 0x7F) return false;
    return !((k.mod & KMOD_CTRL) && k.sym >= 'a' && k.sym <= 'z');
}

// The character printed on a key: its keycode's, or a keypad key's; 0
// for none.
uint32_t key_character(const SDL_Keysym& k) {
    if (uint8_t c = keypad_character(k.scancode)) return c;
    return k.sym & SDLK_SCANCODE_MASK || k.sym < 0x20 || k.sym == 0x7F ? 0 : static_cast<uint32_t>(k.sym);
}

// Whether a text event is the one of the key-down just before it.  SDL
// sends a key's text right after the key, from the same X or Wayland
// event, so the text of a claimed key is the very next event; an input
// method's commit comes on its own, later, and can follow a key that
// brings no text at once.  A key's text is one character: a control
// character (which no input method commits), one the key can bring, or
// the key's own (a letter in either case).
bool text_of_claimed_key(const WindowKeyState::ClaimedKey& before, const char* utf8) {
    if (!before.just_before) return false;
    Utf8Char c = decode_utf8(reinterpret_cast<const uint8_t*>(utf8), std::strlen(utf8));
    if (c.length == 0 || utf8[c.length] != 0) return false;
    const uint32_t lower = c.code_point >= 'A' && c.code_point <= 'Z' ? c.code_point + ('a' - 'A') : c.code_point;
    return c.code_point < 0x20 || c.code_point == 0x7F || before.brings_text || c.code_point == before.character
           || lower == before.character;
}

size_t utf8_length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// An editing event: the whole composition with its cursor (length -1 or
// 0) or its selected clause (a longer length); from an older SDL a piece
// that starts where the text so far ends continues it.
void composing_text(WindowKeyState& st, const char* text, int start, int length) {
    if (st.editing_in_pieces && length > 0 && start > 0 && static_cast<size_t>(start) == utf8_length(st.composing)) {
        st.composing += text;
        return;
    }
    st.composing = text;
    st.composing_cursor = -1;
    st.clause_start = -1;
    st.clause_length = 0;
    if (st.editing_in_pieces || start < 0) return;
    if (length > 0) {
        st.clause_start = start;
        st.clause_length = length;
    } else {
        st.composing_cursor = start;
    }
}

}  // namespace

void window_keys_from_event(WindowKeyState& st, const SDL_Event& e, std::vector<uint16_t>& out) {
    // What the event before was, for the text event that may follow it.
    const WindowKeyState::ClaimedKey before = st.claimed_key;
    st.claimed_key = {};
    switch (e.type) {
    case SDL_KEYDOWN: {
        uint16_t key;
        if (key_down(st, e.key.keysym, key))
            st.claimed_key = {true, key_may_bring_text(e.key.keysym), key_character(e.key.keysym)};
        if (key) out.push_back(key);
        break;
    }
    case SDL_KEYUP: {
        uint16_t typed;
        if ((e.key.keysym.sym == SDLK_LALT || e.key.keysym.sym == SDLK_RALT) && alt_keypad_release(st.alt_keypad, typed)
            && typed)
            out.push_back(typed);
        break;
    }
    case SDL_TEXTINPUT: {
        if (text_of_claimed_key(before, e.text.text)) break;
        TextKeys typed = keys_of_text(e.text.text);
        out.insert(out.end(), typed.keys.begin(), typed.keys.end());
        if (typed.left_out && st.left_out == 0) st.first_left_out = typed.first_left_out;
        st.left_out += typed.left_out;
        break;
    }
    case SDL_TEXTEDITING:
        composing_text(st, e.edit.text, e.edit.start, e.edit.length);
        break;
    case SDL_TEXTEDITING_EXT:
        composing_text(st, e.editExt.text ? e.editExt.text : "", e.editExt.start, e.editExt.length);
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_MIDDLE) st.action = WindowAction::paste_primary;
        break;
    case SDL_WINDOWEVENT:
        // Closing the window quits as F3 does, so unsaved changes still ask.
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back(function_key(3, plain));
        break;
    default: break;
    }
}

#endif
