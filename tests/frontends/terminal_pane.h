// The terminal's text picture in a tmux pane, read back: the pane's
// command, the frame, the LCD's rows and the rows under the frame.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "frontends/e2e_support.h"

namespace e2e {

inline bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The pane's command: the editor in text mode with the given TERM; keeps
// its exit status and says "finished" when it has ended.
// locale: the pane's locale variables; doc: the document's name.
inline std::string text_pane(const Machine& m, const std::string& term, const std::string& extra = "",
                             const std::string& locale = "LC_ALL=C.UTF-8", const std::string& doc = "DOC.TXT") {
    const std::string run = "exec env -u MIBR_FRONTEND -u MIBR_TERMINAL -u DISPLAY -u WAYLAND_DISPLAY TERM=" + term +
                            " MIBR_FRONTEND=terminal " + extra + " MIBR_ROOT=" + shell_quoted(m.root()) +
                            " MIBR_TRACE=" + shell_quoted(m.host("terminal.trace")) +
                            " " + locale + " ASAN_OPTIONS=detect_leaks=0 " + shell_quoted(MIBR_BINARY) + " " + doc;
    return "cd " + shell_quoted(m.cwd()) + " && sh -c " + shell_quoted(run) +
           "; echo $? > editor.status; echo finished; exec sleep 600";
}

inline std::vector<std::string> pane_lines(const std::string& capture) {
    std::vector<std::string> lines;
    std::istringstream in(capture);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The frame's top line in the pane: its row and column.
inline bool frame_at(const std::string& capture, int& row, int& col) {
    const std::vector<std::string> lines = pane_lines(capture);
    for (size_t r = 0; r < lines.size(); ++r) {
        const size_t at = lines[r].find("+" + std::string(52, '-') + "+");
        if (at != std::string::npos) {
            row = static_cast<int>(r);
            col = static_cast<int>(at);
            return true;
        }
    }
    return false;
}

// Text row r of the LCD as the pane shows it: what stands between the
// frame's sides, trailing blanks dropped.
inline std::string lcd_row(const std::string& capture, int r) {
    int top, left;
    if (!frame_at(capture, top, left)) return "(no frame)";
    const std::vector<std::string> lines = pane_lines(capture);
    if (top + 1 + r >= static_cast<int>(lines.size())) return "(no row)";
    std::string line = lines[static_cast<size_t>(top + 1 + r)];
    const size_t first = line.find('|');
    if (first == std::string::npos) return "(no side)";
    line = line.substr(first + 1);
    while (!line.empty() && (line.back() == ' ' || line.back() == '|' || line.back() == '>')) line.pop_back();
    return line;
}

// Row n under the frame (0: the host's line), trailing blanks dropped.
inline std::string host_row(const std::string& capture, int n = 0) {
    int top, left;
    if (!frame_at(capture, top, left)) return "(no frame)";
    const std::vector<std::string> lines = pane_lines(capture);
    if (top + 9 + n >= static_cast<int>(lines.size())) return "(no row)";
    std::string line = lines[static_cast<size_t>(top + 9 + n)];
    while (!line.empty() && line.back() == ' ') line.pop_back();
    return line;
}

}  // namespace e2e
