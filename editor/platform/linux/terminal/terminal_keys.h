// Terminal input decoded into PC keys.  libtermkey reads the escape
// sequences of the terminal named by TERM (its terminfo entry, plus the
// xterm and CSI u forms); this maps what it finds onto the keys the BIOS
// would give for the same keystrokes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#if MIBR_HAVE_TERMKEY
#include <termkey.h>

// The PC key (scan << 8 | ASCII) for a decoded terminal key; 0 for keys
// the PC keyboard has no code for.
uint16_t terminal_pc_key(const TermKeyKey& key);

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

private:
    TermKey* tk_;
};
#endif
