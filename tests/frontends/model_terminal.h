// A model of a terminal for the painters' tests: it reads what a painter
// writes (UTF-8 text, the controls and the ECMA-48 / xterm sequences that
// the terminfo entries of xterm-256color, tmux-256color and screen use) and
// keeps the screen as cells.  Characters of ambiguous East Asian width are
// drawn one column wide or two, as asked, so a test can check that a
// painter's picture holds either way.  Writing over half of a wide
// character blanks its other half, as terminals do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace model {

// Lies above every code point and above the 21 bits that feed can decode, so no printed character
// can be mistaken for it.
constexpr uint32_t wide_right_half = 0xFFFFFFFF;  // the second column of a wide character

// Plays a painter's output into a grid of code points. Bytes enter through feed, which decodes
// them and hands text to print and control sequences to csi; both work on the same cursor, scroll
// region and pending_wrap. Wherever a character may be overwritten in part, blank_at keeps the two
// halves of wide characters consistent. What the model cannot interpret is collected in unknown
// rather than dropped.
struct Terminal {
    Terminal(int cols_, int rows_, bool ambiguous_wide_)
        : cols(cols_), rows(rows_), ambiguous_wide(ambiguous_wide_),
          cells(static_cast<size_t>(rows_), std::vector<uint32_t>(static_cast<size_t>(cols_), ' ')),
          bottom(rows_ - 1) {}

    int cols, rows;
    bool ambiguous_wide;
    std::vector<std::vector<uint32_t>> cells;
    int row = 0, col = 0;
    // Set when a character fills the last column: the cursor stays there and the wrap waits for
    // the next character. With 80 columns the 80th narrow character leaves col at 79, and the 81st
    // goes to column 0 of the next line.
    bool pending_wrap = false;
    bool cursor_visible = true;
    // Both margins are 0-based and inclusive; at the start they span the whole screen.
    int top = 0, bottom;  // the scroll region
    int saved_row = 0, saved_col = 0;
    std::vector<std::string> unknown;  // sequences the model does not know

    static bool east_asian_wide(uint32_t u) {
        return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) || (u >= 0x3041 && u <= 0x33FF) ||
               (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) ||
               (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF01 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
    }
    // The wide ranges are tested before the ambiguous_wide choice, so that choice never narrows
    // them. No character gets width 0.
    int width(uint32_t u) const {
        if (u < 0x80) return 1;
        if (east_asian_wide(u)) return 2;
        // Latin-1 currency signs are narrow everywhere; the rest the model
        // meets (¶ § Greek Cyrillic box drawing arrows ...) are ambiguous.
        if (u == 0xA2 || u == 0xA3 || u == 0xA5) return 1;
        return ambiguous_wide ? 2 : 1;
    }

    // Blanks a cell along with the other half of a wide character lying across it: if columns 4
    // and 5 hold one, blanking either clears both. Columns outside the screen are ignored, but the
    // row must be valid.
    void blank_at(int r, int c) {
        if (c < 0 || c >= cols) return;
        uint32_t& cell = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
        if (cell == wide_right_half && c > 0) cells[static_cast<size_t>(r)][static_cast<size_t>(c - 1)] = ' ';
        if (cell != wide_right_half && c + 1 < cols &&
            cells[static_cast<size_t>(r)][static_cast<size_t>(c + 1)] == wide_right_half)
            cells[static_cast<size_t>(r)][static_cast<size_t>(c + 1)] = ' ';
        // Comes last because both tests above need the old content.
        cell = ' ';
    }

    void scroll_up() {
        cells.erase(cells.begin() + top);
        cells.insert(cells.begin() + bottom, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
    }
    void scroll_down() {
        cells.erase(cells.begin() + bottom);
        cells.insert(cells.begin() + top, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
    }
    // Scrolls only on the bottom margin; below the region the cursor stops at the last row. The
    // column is left alone.
    void line_feed() {
        if (row == bottom) scroll_up();
        else if (row < rows - 1) ++row;
    }

    void print(uint32_t u) {
        const int w = width(u);
        // The postponed wrap must happen before the fit test, which needs the column where the
        // character will really land.
        if (pending_wrap) {
            pending_wrap = false;
            col = 0;
            line_feed();
        }
        if (col + w > cols) {  // a wide character that does not fit wraps
            col = 0;
            line_feed();
        }
        // Clears every cell the character will cover before storing it, so no half of an
        // overwritten wide character survives next to it.
        blank_at(row, col);
        if (w == 2) blank_at(row, col + 1);
        cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = u;
        if (w == 2) cells[static_cast<size_t>(row)][static_cast<size_t>(col + 1)] = wide_right_half;
        col += w;
        if (col >= cols) {
            col = cols - 1;
            pending_wrap = true;
        }
    }

    // Ends each cursor movement in csi, and so also cancels a postponed wrap.
    void clamp() {
        if (row < 0) row = 0;
        if (row >= rows) row = rows - 1;
        if (col < 0) col = 0;
        if (col >= cols) col = cols - 1;
        pending_wrap = false;
    }

    void csi(const std::string& params, char final, const std::string& whole) {
        std::vector<int> p;
        bool priv = !params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '<' || params[0] == '=');
        std::string digits = priv ? params.substr(1) : params;
        // -1 marks an omitted parameter. An empty string gives {-1} and "5;" gives {5, -1}, so p
        // always has a first element.
        int n = -1;
        for (char ch : digits) {
            if (ch >= '0' && ch <= '9') n = (n < 0 ? 0 : n) * 10 + (ch - '0');
            else if (ch == ';') {
                p.push_back(n);
                n = -1;
            }
        }
        p.push_back(n);
        // Omitted and zero parameters both take the default.
        auto arg = [&](size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
        if (priv) {
            if (params[0] == '?' && (final == 'h' || final == 'l'))
                for (int v : p) {
                    if (v == 25) cursor_visible = final == 'h';
                    // Entering and leaving the alternate screen both just blank the single grid;
                    // the cursor stays.
                    if (v == 1049) clear();
                }
            return;  // keyboard protocols and the like
        }
        switch (final) {
        case 'H': case 'f': row = arg(0, 1) - 1; col = arg(1, 1) - 1; clamp(); break;
        case 'G': col = arg(0, 1) - 1; clamp(); break;
        case 'd': row = arg(0, 1) - 1; clamp(); break;
        case 'C': col += arg(0, 1); clamp(); break;
        case 'D': col -= arg(0, 1); clamp(); break;
        // Stops at the top margin only if the move began at or below it. With top 3, going up 4
        // from row 5 gives 1, and 1 + 4 >= 3 sets the row to 3. From above the region only the
        // screen edge stops it.
        case 'A': row -= arg(0, 1); if (row < top && row + arg(0, 1) >= top) row = top; clamp(); break;
        case 'B': row += arg(0, 1); if (row > bottom && row - arg(0, 1) <= bottom) row = bottom; clamp(); break;
        case 'r':
            top = arg(0, 1) - 1;
            bottom = arg(1, rows) - 1;
            row = col = 0;
            pending_wrap = false;
            break;
        case 'J':
            // Reads p[0] directly, since arg would turn an explicit 0 into its default.
            if (p[0] == 2) {
                clear();
            } else if (p[0] <= 0) {  // from the cursor to the end
                // Goes through blank_at because the cursor may stand on the right half of a wide
                // character, whose left half must vanish too.
                for (int c = col; c < cols; ++c) blank_at(row, c);
                for (int r = row + 1; r < rows; ++r) std::fill(cells[static_cast<size_t>(r)].begin(), cells[static_cast<size_t>(r)].end(), ' ');
            } else {
                unknown.push_back(whole);
            }
            break;
        case 'K': for (int c = col; c < cols; ++c) blank_at(row, c); break;
        // Removing the bottom line before inserting at the cursor keeps the number of lines and
        // leaves those below the region in place.
        case 'L': if (row >= top && row <= bottom) { cells.erase(cells.begin() + bottom); cells.insert(cells.begin() + row, std::vector<uint32_t>(static_cast<size_t>(cols), ' ')); } break;
        case 'M': if (row >= top && row <= bottom) { cells.erase(cells.begin() + row); cells.insert(cells.begin() + bottom, std::vector<uint32_t>(static_cast<size_t>(cols), ' ')); } break;
        // Accepted without effect: cells store no colours or attributes.
        case 'm': case 't': case 'h': case 'l': break;
        default: unknown.push_back(whole);
        }
    }

    void clear() {
        for (auto& line : cells) std::fill(line.begin(), line.end(), ' ');
    }

    // Nothing is carried over between calls, so each string must end on a whole sequence and a
    // whole character; an unfinished escape sequence at the end is discarded.
    void feed(const std::string& bytes) {
        size_t i = 0;
        while (i < bytes.size()) {
            const unsigned char b = static_cast<unsigned char>(bytes[i]);
            if (b == 0x1B) {
                if (i + 1 >= bytes.size()) return;
                const char next = bytes[i + 1];
                if (next == '[') {
                    size_t j = i + 2;
                    while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                    if (j >= bytes.size()) return;
                    // For ESC [ 2 ; 5 H at i = 0, j is 5: the parameters are "2;5", the final byte
                    // is H, and the whole six bytes are kept for unknown.
                    csi(bytes.substr(i + 2, j - i - 2), bytes[j], bytes.substr(i, j - i + 1));
                    i = j + 1;
                } else if (next == 'M') {
                    if (row == top) scroll_down();
                    else if (row > 0) --row;
                    pending_wrap = false;
                    i += 2;
                } else if (next == '7') {
                    saved_row = row;
                    saved_col = col;
                    i += 2;
                } else if (next == '8') {
                    row = saved_row;
                    col = saved_col;
                    pending_wrap = false;
                    i += 2;
                } else if (next == '(' || next == ')') {
                    // Skips the character set selection, including the byte that names the set.
                    i += 3;
                } else if (next == '=' || next == '>') {
                    i += 2;
                } else {
                    unknown.push_back(bytes.substr(i, 2));
                    i += 2;
                }
            } else if (b == '\r') {
                col = 0;
                pending_wrap = false;
                ++i;
            } else if (b == '\n') {
                line_feed();
                // Cleared after the line feed, so a full line followed by a newline moves down
                // once, not twice.
                pending_wrap = false;
                ++i;
            } else if (b == '\b') {
                if (pending_wrap) pending_wrap = false;
                else if (col > 0) --col;
                ++i;
            } else if (b == 0x07 || b == 0x0F || b == 0x0E) {
                ++i;
            } else if (b < 0x20) {
                unknown.push_back(std::string(1, static_cast<char>(b)));
                ++i;
            } else {
                // The lead byte gives the length and top bits, and each following byte adds six:
                // C2 B6 becomes 0x02 << 6 | 0x36 = 0xB6, the ¶ sign.
                uint32_t u = b;
                size_t len = 1;
                if (b >= 0xF0) { u = b & 0x07; len = 4; }
                else if (b >= 0xE0) { u = b & 0x0F; len = 3; }
                else if (b >= 0xC0) { u = b & 0x1F; len = 2; }
                for (size_t k = 1; k < len && i + k < bytes.size(); ++k)
                    u = u << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
                print(u);
                i += len;
            }
        }
    }

    // Gives wide_right_half for the second column of a wide character. The position must be on the
    // screen.
    uint32_t at(int r, int c) const { return cells[static_cast<size_t>(r)][static_cast<size_t>(c)]; }
};

}  // namespace model
