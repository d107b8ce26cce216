// Terminal input decoded into PC keys.  libtermkey reads the escape
// sequences of the terminal named by TERM (its terminfo entry, plus the
// xterm and CSI u forms); this maps what it finds onto the keys the BIOS
// would give for the same keystrokes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#if MIBR_HAVE_TERMKEY
#include <termkey.h>

// The PC key (scan << 8 | ASCII) for a decoded terminal key; 0 for keys
// the PC keyboard has no code for, and for text beyond ASCII (the decoder
// types that as text_keys.h says).  Alt+1 ... Alt+9 and Alt+0 give F1 ...
// F10 (the editor gives the Alt+digits' own codes no meaning).
uint16_t terminal_pc_key(const TermKeyKey& key);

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
    // For the terminal type term (TERM); input taken as UTF-8.
    explicit TerminalKeyDecoder(const char* term);
    ~TerminalKeyDecoder();
    TerminalKeyDecoder(const TerminalKeyDecoder&) = delete;
    TerminalKeyDecoder& operator=(const TerminalKeyDecoder&) = delete;
    bool ok() const { return tk_ != nullptr; }

    // Takes the bytes read and appends the keys they complete.  Returns
    // true when bytes are left that may begin a longer sequence (a lone
    // Esc, say): call take with force set once no more bytes came within
    // wait_ms().
    bool feed(const char* bytes, size_t n, std::vector<uint16_t>& out);
    bool take(std::vector<uint16_t>& out, bool force = false);
    int wait_ms() const;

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

private:
    // Bytes outside a paste go to libtermkey.
    bool push_keys(const char* bytes, size_t n, std::vector<uint16_t>& out);
    void append_key(const TermKeyKey& key, std::vector<uint16_t>& out);

    TermKey* tk_;
    std::string paste_start_, paste_end_;
    bool in_paste_ = false;
    std::string held_;   // bytes that may begin the start mark
    std::string paste_;  // the paste so far (and what may begin its end mark)
    size_t paste_dropped_ = 0;  // characters past paste_room
    size_t keys_given_ = 0;     // keys appended since take_pastes
    std::vector<TerminalPaste> pastes_;
    int left_out_ = 0;
    uint32_t first_left_out_ = 0;
};
#endif
