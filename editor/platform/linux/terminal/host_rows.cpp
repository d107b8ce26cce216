#include "platform/linux/terminal/host_rows.h"

#include "platform/screen/host_line.h"

std::string TerminalHostRows::update(const TerminalCaps& caps, int first_row, int cols, int rows,
                                     const std::vector<std::string>& lines) {
    if (first_row != first_ || cols != cols_ || rows != rows_) {
        // Another size: what was shown is gone with the screen's repaint.
        shown_.clear();
        given_valid_ = false;
        first_ = first_row, cols_ = cols, rows_ = rows;
    }
    // The same lines as the last time at the same size: nothing to send.
    if (given_valid_ && lines == given_) return std::string();
    std::string out;
    const size_t count = lines.size() > shown_.size() ? lines.size() : shown_.size();
    std::vector<std::string> now;
    for (size_t i = 0; i < count; ++i) {
        const int row = first_row + static_cast<int>(i);
        if (row >= rows) break;
        const int room = cols;
        const std::string line = i < lines.size() ? shortened_to_columns(lines[i], room) : std::string();
        now.push_back(line);
        if (i < shown_.size() && shown_[i] == line) continue;
        // Written whole, blanks to the width: no erase capability needed,
        // and the old text goes whatever its width was.
        const int blanks = room - text_columns(line);
        out += caps.move_to(row, 0) + line + std::string(blanks > 0 ? static_cast<size_t>(blanks) : 0, ' ');
    }
    while (!now.empty() && now.back().empty() && now.size() > lines.size()) now.pop_back();
    shown_ = now;
    given_ = lines;
    given_valid_ = true;
    return out.empty() ? out : caps.sc + out + caps.rc;
}
