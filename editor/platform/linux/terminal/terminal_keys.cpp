// The terminal's bytes to keys: the terminfo entry's key strings first (a
// console's F1 is Esc [ [ A), then the forms of the xterm family, then Esc
// before a key as Alt, control bytes and UTF-8 text.  A sequence that
// names no key types nothing, and a broken one ends where it breaks, so
// that the key after it is still read.
#include "platform/linux/terminal/terminal_keys.h"

#if MIBR_HAVE_TERMINAL

#include <curses.h>
#include <term.h>
#undef tab  // terminfo's tab capability, not the key

#include "platform/encoding/text_keys.h"
#include "platform/linux/terminal/terminal_caps.h"

namespace {

constexpr char esc_byte = 0x1B;
constexpr uint32_t not_utf8 = 0xFFFD;

TerminalKey key_of_type(TerminalKey::Type type, uint32_t code, uint8_t modifiers) {
    TerminalKey k;
    k.type = type;
    k.code = code;
    k.modifiers = modifiers;
    return k;
}

TerminalKey named(TerminalKey::Name name, uint8_t modifiers = 0) {
    return key_of_type(TerminalKey::named, name, modifiers);
}

TerminalKey character(uint32_t c, uint8_t modifiers = 0) { return key_of_type(TerminalKey::character, c, modifiers); }

TerminalKey function(uint32_t n, uint8_t modifiers = 0) { return key_of_type(TerminalKey::function, n, modifiers); }

// A byte as typed, or a character code a sequence names: the control
// bytes are Ctrl with their letter, but for Tab, Enter, Esc, and DEL, which
// nearly every terminal's Backspace sends.
TerminalKey key_of_code(uint32_t c) {
    switch (c) {
    case 0x09: return named(TerminalKey::tab);
    case 0x0D: return named(TerminalKey::enter);
    case 0x1B: return named(TerminalKey::escape);
    case 0x7F: return named(TerminalKey::backspace);
    case 0x00: return character(' ', TerminalKey::ctrl);
    default: break;
    }
    if (c < 0x20) return character(c >= 0x01 && c <= 0x1A ? c + 0x60 : c + 0x40, TerminalKey::ctrl);
    return character(c);
}

// xterm's modifier parameter (1 + the bits), 0 or absent for none.
uint8_t modifiers_of(long parameter) {
    return parameter > 1 ? static_cast<uint8_t>((parameter - 1) & 7) : 0;
}

// SS3 (Esc O) and a letter: the cursor keys and F1-F4 in the cursor keys'
// application mode, and the keypad in its own.
TerminalKey ss3_key(char c, uint8_t modifiers) {
    switch (c) {
    case 'A': return named(TerminalKey::up, modifiers);
    case 'B': return named(TerminalKey::down, modifiers);
    case 'C': return named(TerminalKey::right, modifiers);
    case 'D': return named(TerminalKey::left, modifiers);
    case 'H': return named(TerminalKey::home, modifiers);
    case 'F': return named(TerminalKey::end, modifiers);
    case 'P': case 'Q': case 'R': case 'S': return function(static_cast<uint32_t>(c - 'P' + 1), modifiers);
    case 'M': return named(TerminalKey::kp_enter, modifiers);
    case 'Z': return named(TerminalKey::tab, modifiers | TerminalKey::shift);
    case 'j': return named(TerminalKey::kp_mult, modifiers);
    case 'k': return named(TerminalKey::kp_plus, modifiers);
    case 'm': return named(TerminalKey::kp_minus, modifiers);
    case 'n': return named(TerminalKey::kp_period, modifiers);
    case 'o': return named(TerminalKey::kp_div, modifiers);
    case 'u': case 'E': case 'l': case 'X': return named(TerminalKey::other);  // the keypad's 5 , =
    default: break;
    }
    static const TerminalKey::Name digits[10] = {
        TerminalKey::kp0, TerminalKey::kp1, TerminalKey::kp2, TerminalKey::kp3, TerminalKey::kp4,
        TerminalKey::other, TerminalKey::kp6, TerminalKey::kp7, TerminalKey::kp8, TerminalKey::kp9,
    };
    if (c >= 'p' && c <= 'y') return named(digits[c - 'p'], modifiers);
    return TerminalKey();
}

// CSI number ~: the editing keypad (VT220 and rxvt forms) and F1-F20.
TerminalKey tilde_key(long n, uint8_t modifiers) {
    switch (n) {
    case 1: return named(TerminalKey::find, modifiers);
    case 2: return named(TerminalKey::insert, modifiers);
    case 3: return named(TerminalKey::del, modifiers);
    case 4: return named(TerminalKey::select, modifiers);
    case 5: return named(TerminalKey::page_up, modifiers);
    case 6: return named(TerminalKey::page_down, modifiers);
    case 7: return named(TerminalKey::home, modifiers);
    case 8: return named(TerminalKey::end, modifiers);
    default: break;
    }
    // F1-F5 at 11-15, then in runs with gaps: 17-21, 23-26, 28-29, 31-34.
    static const uint8_t f_keys[35] = {0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  1,
                                       2,  3,  4,  5,  0,  6,  7,  8,  9,  10, 0,  11,
                                       12, 13, 14, 0,  15, 16, 0,  17, 18, 19, 20};
    if (n > 0 && n < 35 && f_keys[n]) return function(f_keys[n], modifiers);
    return TerminalKey();
}

// The rest of a CSI sequence, from its first parameter byte to its final
// byte f: the key, or none.
TerminalKey csi_key(const char* params, size_t length, char f) {
    if (length > 0 && params[0] >= '<' && params[0] <= '?') return TerminalKey();  // a report or a private form
    long p[4] = {-1, -1, -1, -1};
    int count = 0;
    bool in_sub = false;  // past a colon: a sub-parameter, not read
    for (size_t i = 0; i < length; ++i) {
        const char c = params[i];
        if (c == ';') {
            if (++count == 4) break;
            in_sub = false;
        } else if (c == ':') {
            in_sub = true;
        } else if (c >= '0' && c <= '9' && !in_sub) {
            long& v = p[count];
            v = (v < 0 ? 0 : v) * 10 + (c - '0');
            if (v > 0x10FFFF) return TerminalKey();
        } else if (c < '0' || c > ';') {
            return TerminalKey();  // intermediate bytes
        }
    }
    const uint8_t modifiers = modifiers_of(p[1]);
    switch (f) {
    case 'A': return named(TerminalKey::up, modifiers);
    case 'B': return named(TerminalKey::down, modifiers);
    case 'C': return named(TerminalKey::right, modifiers);
    case 'D': return named(TerminalKey::left, modifiers);
    case 'H': return named(TerminalKey::home, modifiers);
    case 'F': return named(TerminalKey::end, modifiers);
    case 'E': return named(TerminalKey::other);  // the keypad's 5
    case 'Z': return named(TerminalKey::tab, modifiers | TerminalKey::shift);
    case 'R':
        // A row beyond 1 and a column: the report of the cursor's place.
        if (p[0] > 1 && p[1] >= 0) return TerminalKey();
        return function(3, modifiers);
    case 'P': case 'Q': case 'S': return function(static_cast<uint32_t>(f - 'P' + 1), modifiers);
    case '~':
        // xterm's modifyOtherKeys: 27; modifiers; character.
        if (p[0] == 27 && p[2] >= 0) {
            TerminalKey k = key_of_code(static_cast<uint32_t>(p[2]));
            k.modifiers |= modifiers_of(p[1]);
            return k;
        }
        return tilde_key(p[0], modifiers);
    case 'u': {
        // The kitty protocol: character; modifiers.  Its keys without a
        // character (the keypad's, media keys) have codes in the private
        // use area.
        if (p[0] < 0 || (p[0] >= 0xE000 && p[0] <= 0xF8FF)) return TerminalKey();
        TerminalKey k = key_of_code(static_cast<uint32_t>(p[0]));
        k.modifiers |= modifiers;
        return k;
    }
    default: return TerminalKey();
    }
}

using Peeked = TerminalKeyDecoder::Peeked;

// Esc and the byte after it alone, when the sequence it began is cut off:
// Alt with that byte.
Peeked alt_with_introducer(char c) { return {2, character(static_cast<uint8_t>(c), TerminalKey::alt)}; }

// An escape sequence of the xterm family (b[0] is Esc, b[1] is [ or O).
Peeked sequence(const char* b, size_t n, bool force) {
    const Peeked wait = {0, TerminalKey()};
    if (b[1] == 'O') {
        // SS3, maybe with a modifier before its letter (Esc O 5 P).
        size_t i = 2;
        long mods = 0;
        while (i < n && b[i] >= '0' && b[i] <= '9' && i < 4) mods = mods * 10 + (b[i++] - '0');
        if (i == n) return force ? alt_with_introducer('O') : wait;
        const TerminalKey k = ss3_key(b[i], modifiers_of(mods));
        // Esc O and a letter no key sends: Alt+Shift+O typed before it.
        if (k.type == TerminalKey::none) return alt_with_introducer('O');
        return {i + 1, k};
    }
    // The Linux console's F1-F5: Esc [ [ A ... E.
    if (n > 2 && b[2] == '[') {
        if (n == 3) return force ? alt_with_introducer('[') : wait;
        if (b[3] >= 'A' && b[3] <= 'E') return {4, function(static_cast<uint32_t>(b[3] - 'A' + 1))};
        return {3, TerminalKey()};
    }
    // Parameter bytes, intermediate bytes, the final byte.
    size_t i = 2;
    while (i < n && static_cast<uint8_t>(b[i]) >= 0x20 && static_cast<uint8_t>(b[i]) <= 0x3F) ++i;
    if (i == n) return force ? alt_with_introducer('[') : wait;
    const uint8_t f = static_cast<uint8_t>(b[i]);
    // Broken off by a byte no sequence holds (an Esc that begins the next
    // key, say): what came before it is dropped.
    if (f < 0x40 || f > 0x7E) return {i, TerminalKey()};
    return {i + 1, csi_key(b + 2, i - 2, static_cast<char>(f))};
}

// A character of UTF-8 text; not_utf8 for bytes that are none.
Peeked utf8_character(const char* b, size_t n, bool force) {
    const uint8_t b0 = static_cast<uint8_t>(b[0]);
    size_t length;
    uint32_t c;
    if (b0 < 0xC0) return {1, character(not_utf8)};
    if (b0 < 0xE0) length = 2, c = b0 & 0x1F;
    else if (b0 < 0xF0) length = 3, c = b0 & 0x0F;
    else if (b0 < 0xF8) length = 4, c = b0 & 0x07;
    else return {1, character(not_utf8)};
    for (size_t i = 1; i < length; ++i) {
        if (i == n) return force ? Peeked{n, character(not_utf8)} : Peeked{0, TerminalKey()};
        const uint8_t bi = static_cast<uint8_t>(b[i]);
        if ((bi & 0xC0) != 0x80) return {i, character(not_utf8)};
        c = c << 6 | (bi & 0x3F);
    }
    const uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = not_utf8;
    return {length, character(c)};
}

bool present(const char* s) { return s != nullptr && s != reinterpret_cast<const char*>(-1) && *s; }

}  // namespace

TerminalKeyDecoder::TerminalKeyDecoder(const char* term) {
    strings_.push_back(Node{0, false, 0, 0, TerminalKey()});  // the root
    if (!use_terminfo_entry(term)) return;
    ok_ = true;
    load_terminfo_keys();
    unread_.reserve(256);
}

void TerminalKeyDecoder::add_string(const char* s, TerminalKey key) {
    if (!present(s)) return;
    uint16_t at = 0;
    for (const char* p = s; *p; ++p) {
        const uint8_t byte = static_cast<uint8_t>(*p);
        if (strings_[at].is_key) return;  // a shorter string is read first
        uint16_t c = strings_[at].child;
        while (c && strings_[c].byte != byte) c = strings_[c].sibling;
        if (!c) {
            if (strings_.size() >= 0xFFFF) return;
            c = static_cast<uint16_t>(strings_.size());
            strings_.push_back(Node{byte, false, 0, strings_[at].child, TerminalKey()});
            strings_[at].child = c;
        }
        at = c;
    }
    if (strings_[at].child || strings_[at].is_key) return;  // the start of a longer string, or read already
    strings_[at].is_key = true;
    strings_[at].key = key;
}

void TerminalKeyDecoder::load_terminfo_keys() {
    using K = TerminalKey;
    // The keys terminfo names that have a PC code, their shifted forms,
    // then the keys without one.
    const struct {
        const char* s;
        K::Name name;
        uint8_t modifiers;
    } keys[] = {
        {key_backspace, K::backspace, 0}, {key_btab, K::tab, K::shift},     {key_dc, K::del, 0},
        {key_down, K::down, 0},           {key_end, K::end, 0},             {key_enter, K::enter, 0},
        {key_find, K::find, 0},           {key_home, K::home, 0},           {key_ic, K::insert, 0},
        {key_left, K::left, 0},           {key_next, K::page_down, 0},      {key_npage, K::page_down, 0},
        {key_ppage, K::page_up, 0},       {key_previous, K::page_up, 0},    {key_right, K::right, 0},
        {key_select, K::select, 0},       {key_up, K::up, 0},               {key_sdc, K::del, K::shift},
        {key_send, K::end, K::shift},     {key_sfind, K::find, K::shift},   {key_shome, K::home, K::shift},
        {key_sic, K::insert, K::shift},   {key_sleft, K::left, K::shift},   {key_snext, K::page_down, K::shift},
        {key_sprevious, K::page_up, K::shift}, {key_sright, K::right, K::shift},
        {key_beg, K::other, 0},     {key_cancel, K::other, 0},  {key_clear, K::other, 0},
        {key_close, K::other, 0},   {key_command, K::other, 0}, {key_copy, K::other, 0},
        {key_exit, K::other, 0},    {key_help, K::other, 0},    {key_mark, K::other, 0},
        {key_message, K::other, 0}, {key_move, K::other, 0},    {key_open, K::other, 0},
        {key_options, K::other, 0}, {key_print, K::other, 0},   {key_redo, K::other, 0},
        {key_reference, K::other, 0}, {key_refresh, K::other, 0}, {key_replace, K::other, 0},
        {key_restart, K::other, 0}, {key_resume, K::other, 0},  {key_save, K::other, 0},
        {key_suspend, K::other, 0}, {key_undo, K::other, 0},    {key_sbeg, K::other, 0},
        {key_scancel, K::other, 0}, {key_scommand, K::other, 0}, {key_scopy, K::other, 0},
        {key_sexit, K::other, 0},   {key_shelp, K::other, 0},   {key_smessage, K::other, 0},
        {key_smove, K::other, 0},   {key_soptions, K::other, 0}, {key_sprint, K::other, 0},
        {key_sredo, K::other, 0},   {key_sreplace, K::other, 0}, {key_srsume, K::other, 0},
        {key_ssave, K::other, 0},   {key_ssuspend, K::other, 0}, {key_sundo, K::other, 0},
    };
    for (const auto& k : keys) add_string(k.s, named(k.name, k.modifiers));
    // F0 is not read: the VT100's entry gives it the keypad's 9.
    const char* const f_keys[] = {
        nullptr, key_f1,  key_f2,  key_f3,  key_f4,  key_f5,  key_f6,  key_f7,  key_f8,  key_f9,  key_f10,
        key_f11, key_f12, key_f13, key_f14, key_f15, key_f16, key_f17, key_f18, key_f19, key_f20, key_f21,
        key_f22, key_f23, key_f24, key_f25, key_f26, key_f27, key_f28, key_f29, key_f30, key_f31, key_f32,
        key_f33, key_f34, key_f35, key_f36, key_f37, key_f38, key_f39, key_f40, key_f41, key_f42, key_f43,
        key_f44, key_f45, key_f46, key_f47, key_f48, key_f49, key_f50, key_f51, key_f52, key_f53, key_f54,
        key_f55, key_f56, key_f57, key_f58, key_f59, key_f60, key_f61, key_f62, key_f63,
    };
    for (uint32_t n = 0; n < sizeof f_keys / sizeof f_keys[0]; ++n) add_string(f_keys[n], function(n));
}

size_t TerminalKeyDecoder::match_string(const char* b, size_t n, TerminalKey& key, bool* more) const {
    uint16_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        uint16_t c = strings_[at].child;
        while (c && strings_[c].byte != static_cast<uint8_t>(b[i])) c = strings_[c].sibling;
        if (!c) return 0;
        if (strings_[c].is_key) {
            key = strings_[c].key;
            return i + 1;
        }
        at = c;
    }
    *more = at != 0;
    return 0;
}

Peeked TerminalKeyDecoder::peek(const char* b, size_t n, bool force) const {
    const Peeked wait = {0, TerminalKey()};
    if (n == 0) return wait;
    bool more = false;
    TerminalKey k;
    if (size_t length = match_string(b, n, k, &more)) return {length, k};
    if (more && force) more = false;
    const uint8_t b0 = static_cast<uint8_t>(b[0]);
    if (b0 == esc_byte) {
        if (n == 1) return force ? Peeked{1, named(TerminalKey::escape)} : wait;
        if (b[1] == '[' || b[1] == 'O') {
            // Complete, it is read even where it also begins a longer
            // string of the entry.
            return sequence(b, n, force);
        }
        if (more) return wait;
        // Esc before a key: Alt with it.
        Peeked p = peek(b + 1, n - 1, force);
        if (p.length == 0) return wait;
        p.key.modifiers |= TerminalKey::alt;
        ++p.length;
        return p;
    }
    if (more) return wait;
    if (b0 < 0x80) return {1, key_of_code(b0)};
    // A C1 control (a terminal's 8-bit form of Esc and a letter) types
    // nothing.
    if (b0 < 0xA0) return {1, TerminalKey()};
    return utf8_character(b, n, force);
}

bool TerminalKeyDecoder::decode(std::vector<uint16_t>& out, bool force) {
    size_t i = 0;
    // Where the next paste begins (npos: nowhere in what is unread).
    size_t mark = std::string::npos;
    bool mark_known = false;
    while (i < unread_.size()) {
        if (in_paste_) {
            i = take_paste(i);
            mark_known = false;
            continue;
        }
        size_t end = unread_.size();
        bool forced = force;
        if (!paste_start_.empty()) {
            if (!mark_known || (mark != std::string::npos && mark < i)) {
                mark = unread_.find(paste_start_, i);
                mark_known = true;
            }
            if (mark == i) {
                in_paste_ = true;
                i += paste_start_.size();
                continue;
            }
            if (mark != std::string::npos) {
                // Nothing before the mark waits for more.
                end = mark;
                forced = true;
            } else if (!force && unread_[i] == paste_start_[0] &&
                       unread_.compare(i, std::string::npos, paste_start_, 0, unread_.size() - i) == 0) {
                break;  // the read ends inside what may be the start mark
            }
        }
        Peeked p = peek(unread_.data() + i, end - i, forced);
        if (p.length == 0) break;
        append_key(p.key, out);
        i += p.length;
    }
    unread_.erase(0, i);
    return !unread_.empty();
}

// In a paste: everything up to the end mark is kept.  Returns where the
// bytes after the end mark begin, or the end of what is unread.
size_t TerminalKeyDecoder::take_paste(size_t from) {
    const size_t before = paste_.size();
    paste_.append(unread_, from, std::string::npos);
    const size_t search = before >= paste_end_.size() ? before - paste_end_.size() + 1 : 0;
    const size_t end = paste_.find(paste_end_, search);
    if (end == std::string::npos) {
        if (paste_.size() > paste_room + 64) {
            // Past the room: counted, not kept (the end mark may still be
            // on its way in the last bytes).
            const size_t cut_to = paste_.size() - 64;
            for (size_t k = paste_room; k < cut_to; ++k)
                if ((static_cast<uint8_t>(paste_[k]) & 0xC0) != 0x80) ++paste_dropped_;
            paste_.erase(paste_room, cut_to - paste_room);
        }
        return unread_.size();
    }
    const size_t after = paste_.size() - end - paste_end_.size();
    paste_.resize(end);
    pastes_.push_back({keys_given_, paste_, paste_dropped_});
    paste_.clear();
    paste_dropped_ = 0;
    in_paste_ = false;
    return unread_.size() - after;
}

bool TerminalKeyDecoder::feed(const char* bytes, size_t n, std::vector<uint16_t>& out) {
    unread_.append(bytes, n);
    return decode(out, false);
}

bool TerminalKeyDecoder::take(std::vector<uint16_t>& out, bool force) { return decode(out, force); }

void TerminalKeyDecoder::append_key(const TerminalKey& key, std::vector<uint16_t>& out) {
    const size_t before = out.size();
    if (key.type == TerminalKey::character && !(key.modifiers & (TerminalKey::ctrl | TerminalKey::alt)) &&
        key.code >= 0x80) {
        // Text an input method committed: typed as text is.
        if (!append_char_keys(key.code, out) && left_out_++ == 0) first_left_out_ = key.code;
    } else if (uint16_t k = terminal_pc_key(key)) {
        out.push_back(k);
    }
    keys_given_ += out.size() - before;
}

void TerminalKeyDecoder::set_paste_marks(const std::string& start, const std::string& end) {
    paste_start_ = start;
    paste_end_ = end;
    // One mark without the other turns paste detection off, and feed then passes everything
    // straight to libtermkey.
    if (start.empty() || end.empty()) paste_start_.clear(), paste_end_.clear();
}

std::vector<TerminalPaste> TerminalKeyDecoder::take_pastes() {
    std::vector<TerminalPaste> done;
    done.swap(pastes_);
    // Counting restarts here, so the caller must also empty its key vector, as pass_on does, or
    // later paste positions would not match it.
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

#endif
