// The model terminal: cells, the cursor, and the sequences it plays.
#include "support/model_terminal.h"

#include <algorithm>

#include "platform/encoding/utf8.h"

namespace model {

// The scroll region starts as the whole screen, rows 0 to rows_ - 1, and each cell as a space.
Terminal::Terminal(int cols_, int rows_, bool ambiguous_wide_)
    : cols(cols_), rows(rows_), ambiguous_wide(ambiguous_wide_),
      cells(static_cast<size_t>(rows_), std::vector<uint32_t>(static_cast<size_t>(cols_), ' ')), bottom(rows_ - 1) {}

bool Terminal::east_asian_wide(uint32_t u) {
    return (u >= 0x1100 && u <= 0x115F) || (u >= 0x2E80 && u <= 0x303E) || (u >= 0x3041 && u <= 0x33FF) ||
           (u >= 0x3400 && u <= 0x4DBF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xAC00 && u <= 0xD7A3) ||
           (u >= 0xF900 && u <= 0xFAFF) || (u >= 0xFF01 && u <= 0xFF60) || (u >= 0xFFE0 && u <= 0xFFE6);
}

// The order matters: ASCII and the wide ranges are settled first, so the ambiguous_wide setting
// touches only what is left.
int Terminal::width(uint32_t u) const {
    if (u < 0x80) return 1;
    if (east_asian_wide(u)) return 2;
    // Latin-1 currency signs are narrow everywhere; the rest the model
    // meets (¶ § Greek Cyrillic box drawing quadrant blocks arrows ...) are
    // ambiguous.
    if (u == 0xA2 || u == 0xA3 || u == 0xA5) return 1;
    return ambiguous_wide ? 2 : 1;
}

// Clears one cell and the other half of a wide character lying across it: with one in columns 4
// and 5, blanking either clears both. A column outside the row is ignored, so callers may pass col
// + 1 unchecked; the row must be valid.
void Terminal::blank_at(int r, int c) {
    if (c < 0 || c >= cols) return;
    uint32_t& cell = cells[static_cast<size_t>(r)][static_cast<size_t>(c)];
    if (cell == wide_right_half && c > 0) cells[static_cast<size_t>(r)][static_cast<size_t>(c - 1)] = ' ';
    if (cell != wide_right_half && c + 1 < cols && cells[static_cast<size_t>(r)][static_cast<size_t>(c + 1)] == wide_right_half)
        cells[static_cast<size_t>(r)][static_cast<size_t>(c + 1)] = ' ';
    cell = ' ';
}

// Once the top row is erased, the rest have moved up one, so inserting at index bottom puts the
// blank row last in the region and leaves the rows below it where they were.
void Terminal::scroll_up() {
    cells.erase(cells.begin() + top);
    cells.insert(cells.begin() + bottom, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
}

void Terminal::scroll_down() {
    cells.erase(cells.begin() + bottom);
    cells.insert(cells.begin() + top, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
}

// Only the region's bottom row scrolls. A cursor below the region moves down freely until the
// screen's last row, where a further feed counts as a fault.
void Terminal::line_feed() {
    if (row == bottom) scroll_up();
    else if (row < rows - 1) ++row;
    else ++off_screen;
}

void Terminal::print(uint32_t u) {
    const int w = width(u);
    ++printed;
    // A full row wraps only when another character arrives, so text that exactly fills a row and
    // is followed by CR LF leaves no blank row.
    if (pending_wrap) {
        pending_wrap = false;
        col = 0;
        line_feed();
    }
    // Only a wide character gets here, as col stays below cols: on 80 columns at col 79, 79 + 2
    // exceeds 80, so it goes to the next row and column 79 keeps its content.
    if (col + w > cols) {  // a wide character that does not fit wraps
        col = 0;
        line_feed();
    }
    // Both target cells are blanked before writing, so that no half of an overwritten wide
    // character is left beside the new one.
    blank_at(row, col);
    if (w == 2) blank_at(row, col + 1);
    cells[static_cast<size_t>(row)][static_cast<size_t>(col)] = u;
    if (w == 2) cells[static_cast<size_t>(row)][static_cast<size_t>(col + 1)] = wide_right_half;
    col += w;
    if (col >= cols) {
        // The cursor rests on the last column, keeping col a valid index while the wrap is
        // pending.
        col = cols - 1;
        pending_wrap = true;
    }
}

void Terminal::clamp() {
    // Counted before the position is corrected, and once per move even when both row and column
    // are out.
    if (row < 0 || row >= rows || col < 0 || col >= cols) ++off_screen;
    row = std::max(0, std::min(row, rows - 1));
    col = std::max(0, std::min(col, cols - 1));
    pending_wrap = false;
}

void Terminal::clear() {
    for (auto& line : cells) std::fill(line.begin(), line.end(), ' ');
}

// Parses the parameters into p, then acts on the final byte. whole is the complete sequence, kept
// only to be recorded when it is unknown.
void Terminal::csi(const std::string& params, char final, const std::string& whole) {
    std::vector<int> p;
    bool priv = !params.empty() && (params[0] == '?' || params[0] == '>' || params[0] == '<' || params[0] == '=');
    std::string digits = priv ? params.substr(1) : params;
    // -1 marks a parameter left out: "5;;7" gives 5, -1, 7. The push after the loop gives even an
    // empty string one entry, so p[0] can be read below.
    int n = -1;
    for (char ch : digits) {
        if (ch >= '0' && ch <= '9') n = (n < 0 ? 0 : n) * 10 + (ch - '0');
        else if (ch == ';') {
            p.push_back(n);
            n = -1;
        }
    }
    p.push_back(n);
    // Missing and zero both take the default, so "H", "0;0H" and "1;1H" all go to the top left
    // corner.
    auto arg = [&](size_t i, int def) { return i < p.size() && p[i] > 0 ? p[i] : def; };
    if (priv) {
        if (params[0] == '?' && (final == 'h' || final == 'l'))
            for (int v : p) {
                if (v == 25) cursor_visible = final == 'h';
                // Entering and leaving the alternate screen both just clear the cells; no second
                // screen is kept.
                if (v == 1049) clear();
            }
        return;  // keyboard protocols and the like
    }
    switch (final) {
    // Positions arrive counted from 1 and are stored from 0: "5;10H" gives row 4, col 9.
    case 'H': case 'f': row = arg(0, 1) - 1; col = arg(1, 1) - 1; clamp(); break;
    case 'G': col = arg(0, 1) - 1; clamp(); break;
    case 'd': row = arg(0, 1) - 1; clamp(); break;
    case 'C': col += arg(0, 1); clamp(); break;
    case 'D': col -= arg(0, 1); clamp(); break;
    // Adding the count back gives the starting row. A cursor that began at or below the region's
    // top stops there without a fault: with top 2, going up 9 from row 4 ends on row 2. One that
    // began above the region is left to clamp().
    case 'A': row -= arg(0, 1); if (row < top && row + arg(0, 1) >= top) row = top; clamp(); break;
    case 'B': row += arg(0, 1); if (row > bottom && row - arg(0, 1) <= bottom) row = bottom; clamp(); break;
    case 'r':
        // Without parameters the region is the whole screen again; either way the cursor goes to
        // the top left corner.
        top = arg(0, 1) - 1;
        bottom = arg(1, rows) - 1;
        row = col = 0;
        pending_wrap = false;
        break;
    case 'J':
        if (p[0] == 2) {
            clear();
        } else if (p[0] <= 0) {  // from the cursor to the end
            // The cursor's row goes through blank_at because a wide character may straddle the
            // cursor; the rows below are wiped whole, so no half can remain.
            for (int c = col; c < cols; ++c) blank_at(row, c);
            for (int r = row + 1; r < rows; ++r) std::fill(cells[static_cast<size_t>(r)].begin(), cells[static_cast<size_t>(r)].end(), ' ');
        } else {
            unknown.push_back(whole);
        }
        break;
    case 'K': for (int c = col; c < cols; ++c) blank_at(row, c); break;
    case 'L':  // n blank rows inserted at the cursor's, within the region; the cursor to the first column
        // The count is capped at the rows from the cursor to the region's bottom: on row 3 with
        // bottom 5, asking for 10 inserts 3. Outside the region no row changes, but the column is
        // still reset.
        if (row >= top && row <= bottom)
            for (int k = 0; k < std::min(arg(0, 1), bottom - row + 1); ++k) {
                // The bottom row goes first, so the insertion leaves the row count and everything
                // below the region as they were.
                cells.erase(cells.begin() + bottom);
                cells.insert(cells.begin() + row, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
            }
        col = 0;
        pending_wrap = false;
        break;
    case 'M':  // n rows deleted at the cursor's, blank ones coming in at the region's bottom
        if (row >= top && row <= bottom)
            for (int k = 0; k < std::min(arg(0, 1), bottom - row + 1); ++k) {
                cells.erase(cells.begin() + row);
                cells.insert(cells.begin() + bottom, std::vector<uint32_t>(static_cast<size_t>(cols), ' '));
            }
        col = 0;
        pending_wrap = false;
        break;
    // Accepted without effect, as cells hold no colours or modes, so these do not count as faults.
    case 'm': case 't': case 'h': case 'l': break;
    default: unknown.push_back(whole);
    }
}

// Screen and cursor carry over between calls but partial input does not: a sequence cut off at the
// end of bytes is recorded as unknown, so pass each one whole.
void Terminal::feed(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b == 0x1B) {
            if (i + 1 >= bytes.size()) {
                unknown.push_back(bytes.substr(i));
                return;
            }
            const char next = bytes[i + 1];
            if (next == '[') {
                // Scans to the final byte, the first in 0x40 to 0x7E; digits and semicolons lie
                // below that range. For ESC [ 5 ; 1 0 H it stops at H and passes "5;10" as the
                // parameters.
                size_t j = i + 2;
                while (j < bytes.size() && !(bytes[j] >= 0x40 && bytes[j] <= 0x7E)) ++j;
                if (j >= bytes.size()) {
                    unknown.push_back(bytes.substr(i));
                    return;
                }
                csi(bytes.substr(i + 2, j - i - 2), bytes[j], bytes.substr(i, j - i + 1));
                i = j + 1;
            } else if (next == 'M') {  // reverse index
                // The mirror of a line feed: at the region's top the rows scroll down, elsewhere
                // the cursor moves up, and on screen row 0 above the region it is a fault.
                if (row == top) scroll_down();
                else if (row > 0) --row;
                else ++off_screen;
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
                // Three bytes are skipped, since a character set's letter follows, as in ESC ( B.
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
            // The column is kept; only a carriage return goes back to column 0.
            line_feed();
            pending_wrap = false;
            ++i;
        } else if (b == '\b') {
            if (pending_wrap) pending_wrap = false;
            else if (col > 0) --col;
            else ++off_screen;
            ++i;
        } else if (b == 0x07 || b == 0x0F || b == 0x0E) {
            ++i;
        } else if (b < 0x20) {
            unknown.push_back(std::string(1, static_cast<char>(b)));
            ++i;
        } else {
            const Utf8Char c = decode_utf8(reinterpret_cast<const uint8_t*>(bytes.data()) + i, bytes.size() - i);
            if (c.length == 0) {
                unknown.push_back(bytes.substr(i, 1));
                // Skipping a single byte lets decoding pick up again at the next valid character.
                ++i;
            } else {
                print(c.code_point);
                i += c.length;
            }
        }
    }
}

std::string Terminal::row_text(int r) const {
    std::string out;
    for (int c = 0; c < cols; ++c)
        if (at(r, c) != wide_right_half) append_utf8(out, at(r, c));
    return out;
}

std::string Terminal::text() const {
    std::string out;
    for (int r = 0; r < rows; ++r) out += row_text(r) + "\n";
    return out;
}

}  // namespace model
