// The key names, the help in English and the hint for other editors' keys.
#include "platform/screen/key_guide.h"

#include "platform/frontend.h"
#include "platform/keys/pc_keys.h"
#include "platform/platform.h"
#include "platform/screen/host_line.h"
#include "platform/screen/status_row_focus.h"

#include <algorithm>

namespace {

// Longest first.
const char* const function_key_guides[] = {
    "F1 help  F2 save  F3 quit  F10 \xE3\x81\x8B\xE3\x81\xAA/direct",  // かな
    "F1 help F2 save F3 quit F10 \xE3\x81\x8B\xE3\x81\xAA/direct",
    "F1 help F2 save F3 quit",
    "F1 help",
};
const char* const alt_digit_guides[] = {
    "F1/Alt+1 help  F2/Alt+2 save  F3/Alt+3 quit  F10/Alt+0 \xE3\x81\x8B\xE3\x81\xAA/direct",
    "F1/Alt+1 help F2/Alt+2 save F3/Alt+3 quit F10/Alt+0 \xE3\x81\x8B\xE3\x81\xAA/direct",
    "F1 help F2 save F3 quit F10 \xE3\x81\x8B\xE3\x81\xAA/direct (or Alt+digit)",
    "F1/Alt+1 help F2/Alt+2 save F3/Alt+3 quit",
    "Alt+1 help Alt+2 save Alt+3 quit",
    "F1/Alt+1 help",
};

// One row of the help screen: two bindings, each a key and what it does
// (in full and short).
struct HelpBinding {
    const char* key;
    const char* alt_key;  // with the terminal's Alt+digit; null: as key
    const char* action;
    const char* short_action;
};
struct HelpRow {
    HelpBinding left, right;
};
const HelpRow help_rows[] = {
    {{"F2", "F2/Alt+2", "save", "save"}, {"Ctrl+C", nullptr, "copy the line", "copy line"}},
    {{"F3", "F3/Alt+3", "quit (asks to save)", "quit"}, {"Ctrl+D", nullptr, "cut the line", "cut line"}},
    {{"F4", "F4/Alt+4", "dictionary learning on/off", "learning"}, {"Ctrl+V", nullptr, "paste the line", "paste line"}},
    {{"F10", "F10/Alt+0", "kana / direct input", "kana/direct"}, {"Ctrl+I", nullptr, "document size", "size"}},
    {{"Ctrl+T", nullptr, "start of the text", "text start"}, {"Tab", nullptr, "katakana (composing)", "katakana"}},
    {{"Ctrl+E", nullptr, "end of the text", "text end"},
     {"Shift+Tab", nullptr, "full-width letters (composing)", "full-width"}},
};
const char* key_of(const HelpBinding& b, bool alt) { return alt && b.alt_key ? b.alt_key : b.key; }

std::string padded(const std::string& s, int columns) {
    const int n = text_columns(s);
    return n >= columns ? s : s + std::string(static_cast<size_t>(columns - n), ' ');
}

// The rows laid out in aligned columns: keys with or without Alt, actions
// in full or short.
std::vector<std::string> laid_out(bool alt, bool full) {
    int key_w = 0, action_w = 0, right_key_w = 0;
    for (const HelpRow& r : help_rows) {
        key_w = std::max(key_w, text_columns(key_of(r.left, alt)));
        action_w = std::max(action_w, text_columns(full ? r.left.action : r.left.short_action));
        right_key_w = std::max(right_key_w, text_columns(key_of(r.right, alt)));
    }
    std::vector<std::string> lines;
    for (const HelpRow& r : help_rows) {
        std::string line = padded(key_of(r.left, alt), key_w + 1) +
                           padded(full ? r.left.action : r.left.short_action, action_w + 2) +
                           padded(key_of(r.right, alt), right_key_w + 1) +
                           (full ? r.right.action : r.right.short_action);
        lines.push_back(line);
    }
    return lines;
}

int widest(const std::vector<std::string>& lines) {
    int w = 0;
    for (const std::string& l : lines) w = std::max(w, text_columns(l));
    return w;
}

}  // namespace

const char help_guide_title[] = "Help (any key goes back)";

const char other_editors_key_hint[] = "F2 saves, F3 quits, F1 shows the keys";

namespace {

std::string chosen_guide(KeyNames names, int columns) {
    if (names == KeyNames::with_alt_digits) {
        for (const char* g : alt_digit_guides)
            if (text_columns(g) <= columns) return g;
    } else if (names == KeyNames::function_keys) {
        for (const char* g : function_key_guides)
            if (text_columns(g) <= columns) return g;
    }
    return std::string();
}

}  // namespace

// Asked for at every key with the same width: the last answer is kept.
std::string key_guide(KeyNames names, int columns) {
    static KeyNames last_names = KeyNames::none;
    static int last_columns = -1;
    static std::string last_guide;
    if (names != last_names || columns != last_columns) {
        last_guide = chosen_guide(names, columns);
        last_names = names, last_columns = columns;
    }
    return last_guide;
}

bool help_screen_up() {
    return current_video_mode() == video_graphics_mode && keyboard_waits_for_answer() &&
           StatusRowUse.shows == status_shows_nothing;
}

std::vector<std::string> help_in_english(KeyNames names, int columns) {
    const bool alt = names == KeyNames::with_alt_digits;
    // The fullest form that fits; the shortest cut to the width.
    const bool forms[][2] = {{true, true}, {false, true}, {true, false}, {false, false}};
    std::vector<std::string> lines;
    for (const auto& f : forms) {
        if (f[0] && !alt) continue;
        lines = laid_out(f[0], f[1]);
        if (widest(lines) <= columns) return lines;
    }
    for (std::string& l : lines) l = shortened_to_columns(l, columns);
    return lines;
}

std::string help_in_one_line(KeyNames names) {
    const bool alt = names == KeyNames::with_alt_digits;
    std::string s;
    // Column by column, in the short words: a title has little room.
    for (bool left : {true, false})
        for (const HelpRow& r : help_rows) {
            const HelpBinding& b = left ? r.left : r.right;
            if (!s.empty()) s += ", ";
            s += std::string(key_of(b, alt)) + " " + b.short_action;
        }
    return s;
}

std::vector<std::string> help_in_lines(KeyNames names, int columns, int lines) {
    std::vector<std::string> rows = help_in_english(names, columns);
    if (static_cast<int>(rows.size()) <= lines || lines <= 0) return rows;
    // Too few rows for a binding's row each: the bindings one after the
    // other, as many lines as there are, broken after a comma.
    rows.clear();
    std::string rest = help_in_one_line(names);
    while (!rest.empty() && static_cast<int>(rows.size()) < lines) {
        size_t cut = rest.size();
        if (text_columns(rest) > columns) {
            cut = 0;
            for (size_t at = rest.find(", "); at != std::string::npos; at = rest.find(", ", at + 1)) {
                if (text_columns(rest.substr(0, at + 1)) > columns) break;
                cut = at + 1;
            }
            if (cut == 0) cut = rest.size();  // one binding wider than the line: cut below
        }
        rows.push_back(shortened_to_columns(rest.substr(0, cut), columns));
        rest = cut < rest.size() ? rest.substr(cut + 1) : std::string();
    }
    if (!rest.empty()) {
        // More was left out: "…" says so (the help's words are ASCII).
        std::string& last = rows.back();
        while (!last.empty() && text_columns(last) + 2 > columns) last.pop_back();
        last += " \xE2\x80\xA6";
    }
    return rows;
}

bool is_other_editors_key(uint16_t key) {
    // Asked at every key: the codes are found once.
    static const uint16_t keys[] = {pc_keys::ctrl_with('S'), pc_keys::ctrl_with('X'), pc_keys::ctrl_with('Q'),
                                    pc_keys::ctrl_with('O'), pc_keys::ctrl_with('W')};
    for (uint16_t k : keys)
        if (key == k) return true;
    return false;
}
