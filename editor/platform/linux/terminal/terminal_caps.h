// What the terminal can do, from its terminfo entry (TERM): the sequences
// the painters write.  A capability the entry lacks is empty, and the
// painters do without it.
#pragma once

#include <string>

struct TerminalCaps {
    std::string cup;    // cursor to row, column (parameterised)
    std::string hpa;    // cursor to column
    std::string cuf;    // cursor right n
    std::string cuf1;   // cursor right one
    std::string cub;    // cursor left n
    std::string cud;    // cursor down n
    std::string cuu;    // cursor up n
    std::string cub1;   // cursor left one
    std::string cud1;   // cursor down one
    std::string cuu1;   // cursor up one
    std::string cr;     // to the row's first column
    std::string csr;    // scroll region: rows top to bottom
    std::string ind;    // scroll up at the region's bottom
    std::string ri;     // scroll down at the region's top
    std::string il1;    // a blank row inserted at the cursor's, the rows below moving down
    std::string dl1;    // the cursor's row deleted, the rows below moving up
    std::string civis;  // cursor hidden
    std::string cnorm;  // cursor shown
    std::string smcup;  // start of full-screen use (alternate screen)
    std::string rmcup;  // its end
    std::string clear;  // clear the screen, cursor home
    std::string sgr0;   // attributes off
    std::string bel;    // the bell
    std::string sc;     // cursor saved
    std::string rc;     // cursor restored
    // Bracketed paste (extended capabilities): on, off, and the marks the
    // terminal then puts around a paste.
    std::string paste_on;     // BE
    std::string paste_off;    // BD
    std::string paste_start;  // PS
    std::string paste_end;    // PE

    // The parameterised ones, filled in.
    std::string move_to(int row, int col) const;
    std::string column(int col) const;  // empty when there is no hpa
    std::string right(int n) const;     // empty when there is no cuf
    std::string left(int n) const;      // likewise for cub, cud, cuu
    std::string down(int n) const;
    std::string up(int n) const;
    std::string region(int top, int bottom) const;
    // Their sizes in bytes, found without filling them in where the
    // format is a plain one (see terminal_caps.cpp).
    size_t move_to_size(int row, int col) const;
    size_t column_size(int col) const;
    size_t right_size(int n) const;
    size_t left_size(int n) const;
    size_t down_size(int n) const;
    size_t up_size(int n) const;
};

// Reads the terminfo entry of term; false, with caps untouched, when there
// is none or it cannot place the cursor.
bool load_terminal_caps(const char* term, TerminalCaps& caps);
// Makes term's terminfo entry the current one (read once, then kept), as
// the terminfo library's own calls and names read it; false when there is
// none.
bool use_terminfo_entry(const char* term);
