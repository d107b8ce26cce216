// The terminal's keys to PC keys.
#include "platform/linux/terminal/terminal_keys.h"

#if MIBR_HAVE_TERMINAL

#include "platform/keys/pc_keys.h"

namespace {

using namespace pc_keys;

uint16_t named_key(uint32_t name, bool shift_held, bool ctrl_held, bool alt_held) {
    uint16_t nav = 0;
    switch (name) {
    case TerminalKey::backspace: return ctrl_held ? ctrl_backspace : backspace;
    case TerminalKey::tab: return ctrl_held || alt_held ? 0 : shift_held ? shift_tab : tab;
    case TerminalKey::enter:
    case TerminalKey::kp_enter: return ctrl_held ? ctrl_enter : enter;
    case TerminalKey::escape: return esc;
    case TerminalKey::up: case TerminalKey::kp8: nav = up; break;
    case TerminalKey::down: case TerminalKey::kp2: nav = down; break;
    case TerminalKey::left: case TerminalKey::kp4: nav = left; break;
    case TerminalKey::right: case TerminalKey::kp6: nav = right; break;
    // Home and End come as Find and Select from terminals that send the
    // VT220 editing keypad's codes.
    case TerminalKey::home: case TerminalKey::find: case TerminalKey::kp7: nav = home; break;
    case TerminalKey::end: case TerminalKey::select: case TerminalKey::kp1: nav = end; break;
    case TerminalKey::page_up: case TerminalKey::kp9: nav = page_up; break;
    case TerminalKey::page_down: case TerminalKey::kp3: nav = page_down; break;
    case TerminalKey::insert: case TerminalKey::kp0: nav = insert; break;
    case TerminalKey::del: case TerminalKey::kp_period: nav = del; break;
    case TerminalKey::kp_plus: return keypad_char('+');
    case TerminalKey::kp_minus: return keypad_char('-');
    case TerminalKey::kp_mult: return keypad_char('*');
    case TerminalKey::kp_div: return keypad_char('/');
    default: return 0;
    }
    return ctrl_held ? with_ctrl(nav) : nav;
}

}  // namespace

uint16_t terminal_pc_key(const TerminalKey& key) {
    const bool shift_held = key.modifiers & TerminalKey::shift;
    const bool ctrl_held = key.modifiers & TerminalKey::ctrl;
    const bool alt_held = key.modifiers & TerminalKey::alt;
    switch (key.type) {
    case TerminalKey::character: {
        const uint32_t c = key.code;
        if (ctrl_held && !alt_held) return c < 0x80 ? ctrl_with(static_cast<uint8_t>(c)) : 0;
        // Alt+1 ... Alt+9 and Alt+0 stand for F1 ... F10, which desktop
        // terminals often keep for their own help and menu.
        if (alt_held && !ctrl_held && c >= '0' && c <= '9') return function_key(c == '0' ? 10 : c - '0', plain);
        if (alt_held && !ctrl_held) return c < 0x80 ? alt_with(static_cast<uint8_t>(c)) : 0;
        if (ctrl_held) return 0;
        return c >= 0x20 && c <= 0x7E ? for_char(static_cast<uint8_t>(c)) : 0;
    }
    case TerminalKey::named: return named_key(key.code, shift_held, ctrl_held, alt_held);
    case TerminalKey::function: {
        int n = static_cast<int>(key.code);
        int mods = (shift_held ? shift : 0) | (ctrl_held ? ctrl : 0) | (alt_held ? alt : 0);
        // Terminfo entries of the xterm family count modified function keys
        // on: F13-F24 are Shift+F1-F12, F25-F36 Ctrl, F49-F60 Alt.
        if (n > 48 && n <= 60)
            n -= 48, mods |= alt;
        else if (n > 36 && n <= 48)
            n -= 36, mods |= ctrl | shift;
        else if (n > 24)
            n -= 24, mods |= ctrl;
        else if (n > 12)
            n -= 12, mods |= shift;
        return function_key(n, mods);
    }
    default: return 0;
    }
}

#endif
