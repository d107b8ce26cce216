// libtermkey's keys to PC keys.
#include "platform/linux/terminal/terminal_keys.h"

#if MIBR_HAVE_TERMKEY

#include "platform/shared/pc_keys.h"

namespace {

using namespace pc_keys;

uint16_t keysym_key(TermKeySym sym, bool shift_held, bool ctrl_held, bool alt_held) {
    uint16_t nav = 0;
    switch (sym) {
    case TERMKEY_SYM_BACKSPACE: return ctrl_held ? ctrl_backspace : backspace;
    case TERMKEY_SYM_TAB: return ctrl_held || alt_held ? 0 : shift_held ? shift_tab : tab;
    case TERMKEY_SYM_ENTER:
    case TERMKEY_SYM_KPENTER: return ctrl_held ? ctrl_enter : enter;
    case TERMKEY_SYM_ESCAPE: return esc;
    case TERMKEY_SYM_SPACE: return ctrl_held ? ctrl_with(' ') : alt_held ? 0 : for_char(' ');
    case TERMKEY_SYM_DEL: return backspace;
    case TERMKEY_SYM_UP: case TERMKEY_SYM_KP8: nav = up; break;
    case TERMKEY_SYM_DOWN: case TERMKEY_SYM_KP2: nav = down; break;
    case TERMKEY_SYM_LEFT: case TERMKEY_SYM_KP4: nav = left; break;
    case TERMKEY_SYM_RIGHT: case TERMKEY_SYM_KP6: nav = right; break;
    // Home and End come as Find and Select from terminals that send the
    // VT220 editing keypad's codes.
    case TERMKEY_SYM_HOME: case TERMKEY_SYM_FIND: case TERMKEY_SYM_KP7: nav = home; break;
    case TERMKEY_SYM_END: case TERMKEY_SYM_SELECT: case TERMKEY_SYM_KP1: nav = end; break;
    case TERMKEY_SYM_PAGEUP: case TERMKEY_SYM_KP9: nav = page_up; break;
    case TERMKEY_SYM_PAGEDOWN: case TERMKEY_SYM_KP3: nav = page_down; break;
    case TERMKEY_SYM_INSERT: case TERMKEY_SYM_KP0: nav = insert; break;
    case TERMKEY_SYM_DELETE: case TERMKEY_SYM_KPPERIOD: nav = del; break;
    case TERMKEY_SYM_KPPLUS: return keypad_char('+');
    case TERMKEY_SYM_KPMINUS: return keypad_char('-');
    case TERMKEY_SYM_KPMULT: return keypad_char('*');
    case TERMKEY_SYM_KPDIV: return keypad_char('/');
    default: return 0;
    }
    return ctrl_held ? with_ctrl(nav) : nav;
}

}  // namespace

uint16_t terminal_pc_key(const TermKeyKey& key) {
    const bool shift_held = key.modifiers & TERMKEY_KEYMOD_SHIFT;
    const bool ctrl_held = key.modifiers & TERMKEY_KEYMOD_CTRL;
    const bool alt_held = key.modifiers & TERMKEY_KEYMOD_ALT;
    switch (key.type) {
    case TERMKEY_TYPE_UNICODE: {
        long c = key.code.codepoint;
        if (c == 0x1B) return esc;  // Esc as a CSI u sequence
        if (ctrl_held && !alt_held) return c < 0x80 ? ctrl_with(static_cast<uint8_t>(c)) : 0;
        if (alt_held && !ctrl_held) return c < 0x80 ? alt_with(static_cast<uint8_t>(c)) : 0;
        if (ctrl_held) return 0;
        return for_text(static_cast<uint32_t>(c));
    }
    case TERMKEY_TYPE_KEYSYM: return keysym_key(key.code.sym, shift_held, ctrl_held, alt_held);
    case TERMKEY_TYPE_FUNCTION: {
        int n = key.code.number;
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

TerminalKeyDecoder::TerminalKeyDecoder(const char* term)
    : tk_(termkey_new_abstract(term, TERMKEY_FLAG_UTF8 | TERMKEY_FLAG_NOTERMIOS)) {
    if (!tk_) return;
    // Backspace sends DEL (7Fh) on nearly every terminal.
    termkey_set_canonflags(tk_, termkey_get_canonflags(tk_) | TERMKEY_CANON_DELBS);
    termkey_set_buffer_size(tk_, 4096);
}

TerminalKeyDecoder::~TerminalKeyDecoder() {
    if (tk_) termkey_destroy(tk_);
}

bool TerminalKeyDecoder::feed(const char* bytes, size_t n, std::vector<uint16_t>& out) {
    bool pending = false;
    do {
        // A full buffer takes nothing until the keys in it are taken out.
        size_t taken = termkey_push_bytes(tk_, bytes, n);
        if (taken == static_cast<size_t>(-1)) taken = 0;
        bytes += taken;
        n -= taken;
        pending = take(out);
        if (taken == 0 && n > 0) {
            take(out, true);
            pending = false;
        }
    } while (n > 0);
    return pending;
}

bool TerminalKeyDecoder::take(std::vector<uint16_t>& out, bool force) {
    TermKeyKey key;
    for (;;) {
        TermKeyResult r = force ? termkey_getkey_force(tk_, &key) : termkey_getkey(tk_, &key);
        if (r == TERMKEY_RES_KEY) {
            if (uint16_t k = terminal_pc_key(key)) out.push_back(k);
            continue;
        }
        return r == TERMKEY_RES_AGAIN;
    }
}

int TerminalKeyDecoder::wait_ms() const { return termkey_get_waittime(tk_); }

#endif
