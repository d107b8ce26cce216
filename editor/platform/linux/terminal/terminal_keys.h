// Terminal input decoded into PC keys: the escape sequences of the terminal
// named by TERM (the key strings of its terminfo entry), the xterm forms
// any terminal of its family sends (CSI with parameters and modifiers,
// SS3, xterm's modifyOtherKeys, the kitty protocol's CSI u), Esc before a
// key as Alt, and UTF-8 text; each mapped onto the key the BIOS would give
// for the same keystroke.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if MIBR_HAVE_TERMINAL

// A key as the terminal named it, before it is given a PC code.
struct TerminalKey {
    enum Type : uint8_t { none, character, named, function };
    // The named keys; `other` is a key the PC keyboard has no code for
    // (Help, Undo, the keypad's 5 ...), read so that its bytes type nothing.
    enum Name : uint8_t {
        other, backspace, tab, enter, escape, up, down, left, right, home, end, page_up, page_down,
        insert, del, find, select, kp0, kp1, kp2, kp3, kp4, kp6, kp7, kp8, kp9, kp_period, kp_plus,
        kp_minus, kp_mult, kp_div, kp_enter,
    };
    // The modifier bits as xterm counts them (its parameter less one).
    enum Modifiers : uint8_t { shift = 1, alt = 2, ctrl = 4 };
    Type type = none;
    uint8_t modifiers = 0;
    uint32_t code = 0;  // the character, the Name, or the F-key's number
};

// The PC key (scan << 8 | ASCII) for a decoded terminal key; 0 for keys
// the PC keyboard has no code for, and for text beyond ASCII (the decoder
// types that as text_keys.h says).  Alt+1 ... Alt+9 and Alt+0 give F1 ...
// F10 (the editor gives the Alt+digits' own codes no meaning).
uint16_t terminal_pc_key(const TerminalKey& key);

// Text the terminal pasted between its bracketed-paste marks, and where it
// goes among the keys: before the key at index `at` of the keys given out.
struct TerminalPaste {
    size_t at;
    std::string text;    // as the terminal sent it
    size_t dropped = 0;  // characters past TerminalKeyDecoder::paste_room
};

// A decoder fed with the bytes read from the terminal.
class TerminalKeyDecoder {
public:
    // For the terminal type term (TERM); input taken as UTF-8.  ok() is
    // false when term has no terminfo entry.
    explicit TerminalKeyDecoder(const char* term);
    bool ok() const { return ok_; }

    // Takes the bytes read and appends the keys they complete.  Returns
    // true when bytes are left that may begin a longer sequence (a lone
    // Esc, say): call take with force set once no more bytes came within
    // wait_ms().
    bool feed(const char* bytes, size_t n, std::vector<uint16_t>& out);
    bool take(std::vector<uint16_t>& out, bool force = false);
    int wait_ms() const { return 50; }

    // The marks the terminal puts around a paste (its bracketed paste
    // mode); empty: none is looked for.  What lies between them is kept
    // whole, for pastes(), and not decoded as keys.
    void set_paste_marks(const std::string& start, const std::string& end);
    // The pastes completed since the last call, in order; `at` counts the
    // keys appended to out since then.
    std::vector<TerminalPaste> take_pastes();
    // Characters typed beyond ASCII that have no Shift-JIS form, since the
    // last call: how many, and the first.
    int take_left_out(uint32_t* first);

    // The most a paste keeps; what comes after it is counted, not kept.
    static constexpr size_t paste_room = 1 << 20;

    // A key read, and how many bytes it took.
    struct Peeked {
        size_t length;
        TerminalKey key;
    };

private:
    // The key the bytes begin with; 0 bytes: they may begin a longer
    // sequence (never when force is set).  A sequence that names no key
    // gives a key of type none.
    Peeked peek(const char* b, size_t n, bool force) const;
    // The terminfo entry's key strings, as a tree of their bytes.
    struct Node {
        uint8_t byte;
        bool is_key;
        uint16_t child, sibling;  // 0: none (the root is never either)
        TerminalKey key;
    };
    void add_string(const char* s, TerminalKey key);
    void load_terminfo_keys();
    // The bytes begin one of the entry's strings: its length; 0 when they
    // begin none, and *more set when they are the start of one.
    size_t match_string(const char* b, size_t n, TerminalKey& key, bool* more) const;

    bool decode(std::vector<uint16_t>& out, bool force);
    size_t take_paste(size_t from);
    void append_key(const TerminalKey& key, std::vector<uint16_t>& out);

    bool ok_ = false;
    std::vector<Node> strings_;
    std::string unread_;  // bytes not decoded yet
    std::string paste_start_, paste_end_;
    bool in_paste_ = false;
    std::string paste_;  // the paste so far (and what may begin its end mark)
    size_t paste_dropped_ = 0;  // characters past paste_room
    size_t keys_given_ = 0;     // keys appended since take_pastes
    std::vector<TerminalPaste> pastes_;
    int left_out_ = 0;
    uint32_t first_left_out_ = 0;
};
#endif
