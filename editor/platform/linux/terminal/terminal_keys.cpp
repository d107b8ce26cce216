// libtermkey's keys to PC keys.
#include "platform/linux/terminal/terminal_keys.h"

#if MIBR_HAVE_TERMKEY

#include "platform/keys/pc_keys.h"
#include "platform/encoding/text_keys.h"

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
        // Alt+1 ... Alt+9 and Alt+0 stand for F1 ... F10, which desktop
        // terminals often keep for their own help and menu.
        if (alt_held && !ctrl_held && c >= '0' && c <= '9') return function_key(c == '0' ? 10 : c - '0', plain);
        if (alt_held && !ctrl_held) return c < 0x80 ? alt_with(static_cast<uint8_t>(c)) : 0;
        if (ctrl_held) return 0;
        return c >= 0x20 && c <= 0x7E ? for_char(static_cast<uint8_t>(c)) : 0;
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

bool TerminalKeyDecoder::push_keys(const char* bytes, size_t n, std::vector<uint16_t>& out) {
    bool pending = take(out);
    while (n > 0) {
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
    }
    return pending;
}

bool TerminalKeyDecoder::feed(const char* bytes, size_t n, std::vector<uint16_t>& out) {
    if (paste_start_.empty()) return push_keys(bytes, n, out);
    std::string data = held_;
    data.append(bytes, n);
    held_.clear();
    bool pending = false;
    size_t i = 0;
    while (i < data.size()) {
        if (in_paste_) {
            const size_t before = paste_.size();
            paste_.append(data, i, std::string::npos);
            i = data.size();
            const size_t from = before >= paste_end_.size() ? before - paste_end_.size() + 1 : 0;
            const size_t end = paste_.find(paste_end_, from);
            if (end == std::string::npos) {
                if (paste_.size() > paste_room + 64) {
                    // Past the room: counted, not kept (the end mark may
                    // still be on its way in the last bytes).
                    const size_t cut_to = paste_.size() - 64;
                    for (size_t k = paste_room; k < cut_to; ++k)
                        if ((static_cast<uint8_t>(paste_[k]) & 0xC0) != 0x80) ++paste_dropped_;
                    paste_.erase(paste_room, cut_to - paste_room);
                }
                continue;
            }
            data = paste_.substr(end + paste_end_.size());
            i = 0;
            paste_.resize(end);
            pastes_.push_back({keys_given_, paste_, paste_dropped_});
            paste_.clear();
            paste_dropped_ = 0;
            in_paste_ = false;
            pending = false;
            continue;
        }
        const size_t esc = data.find(paste_start_[0], i);
        if (esc == std::string::npos) {
            pending = push_keys(data.data() + i, data.size() - i, out);
            break;
        }
        size_t m = 0;
        while (m < paste_start_.size() && esc + m < data.size() && data[esc + m] == paste_start_[m]) ++m;
        if (m == paste_start_.size()) {
            push_keys(data.data() + i, esc - i, out);
            take(out, true);  // nothing before the mark waits for more
            in_paste_ = true;
            i = esc + m;
        } else if (esc + m == data.size()) {
            // The read ends inside what may be the start mark.
            push_keys(data.data() + i, esc - i, out);
            held_ = data.substr(esc);
            pending = true;
            break;
        } else {
            pending = push_keys(data.data() + i, esc + 1 - i, out);
            i = esc + 1;
        }
    }
    return pending;
}

void TerminalKeyDecoder::append_key(const TermKeyKey& key, std::vector<uint16_t>& out) {
    const size_t before = out.size();
    if (key.type == TERMKEY_TYPE_UNICODE && !(key.modifiers & (TERMKEY_KEYMOD_CTRL | TERMKEY_KEYMOD_ALT)) &&
        key.code.codepoint >= 0x80) {
        // Text an input method committed: typed as text is.
        const uint32_t c = static_cast<uint32_t>(key.code.codepoint);
        if (!append_char_keys(c, out) && left_out_++ == 0) first_left_out_ = c;
    } else if (uint16_t k = terminal_pc_key(key)) {
        out.push_back(k);
    }
    keys_given_ += out.size() - before;
}

bool TerminalKeyDecoder::take(std::vector<uint16_t>& out, bool force) {
    if (force && !held_.empty()) {
        // What looked like the start of a paste mark was not one.
        std::string held;
        held.swap(held_);
        push_keys(held.data(), held.size(), out);
    }
    TermKeyKey key;
    for (;;) {
        TermKeyResult r = force ? termkey_getkey_force(tk_, &key) : termkey_getkey(tk_, &key);
        if (r == TERMKEY_RES_KEY) {
            append_key(key, out);
            continue;
        }
        return r == TERMKEY_RES_AGAIN;
    }
}

void TerminalKeyDecoder::set_paste_marks(const std::string& start, const std::string& end) {
    paste_start_ = start;
    paste_end_ = end;
    if (start.empty() || end.empty()) paste_start_.clear(), paste_end_.clear();
}

std::vector<TerminalPaste> TerminalKeyDecoder::take_pastes() {
    std::vector<TerminalPaste> done;
    done.swap(pastes_);
    keys_given_ = 0;
    return done;
}

int TerminalKeyDecoder::take_left_out(uint32_t* first) {
    int n = left_out_;
    *first = first_left_out_;
    left_out_ = 0;
    first_left_out_ = 0;
    return n;
}

int TerminalKeyDecoder::wait_ms() const { return termkey_get_waittime(tk_); }

#endif
