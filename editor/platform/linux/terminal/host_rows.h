// The rows under the terminal's picture: the host's line, then, where the
// terminal has more rows, the key names or, while the editor's help is up,
// its rows in English.  Each row spans the terminal's whole width and is
// written again only when it changed, the cursor saved before and put back
// after, so that the painters' idea of where it stands holds.  It knows
// nothing of the painters but the row where their frame ends.
#pragma once

#include <string>
#include <vector>

#include "platform/linux/terminal/terminal_caps.h"

class TerminalHostRows {
public:
    // The screen was painted afresh: none of the rows is on it.
    void forget() { shown_.clear(), given_.clear(), given_valid_ = false; }
    // What brings the terminal's rows from first_row on to lines (each cut
    // to cols columns), blanking rows shown before that now have none;
    // empty when nothing changed.  caps must have sc and rc.
    std::string update(const TerminalCaps& caps, int first_row, int cols, int rows,
                       const std::vector<std::string>& lines);

private:
    std::vector<std::string> shown_;  // row first_ + i shows shown_[i]
    std::vector<std::string> given_;  // the lines that made shown_
    bool given_valid_ = false;
    int first_ = -1, cols_ = 0, rows_ = 0;
};
