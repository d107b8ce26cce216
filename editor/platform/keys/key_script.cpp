// Parsing the key script into the steps the script front end plays.
#include "platform/keys/key_script.h"

#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the text once, left to right, with i_ as the only position: string and word each leave it
// just past what they took. It keeps references to the text and the step list, so both must
// outlive it.
class Parser {
public:
    Parser(const std::string& text, std::vector<ScriptStep>& steps) : s_(text), steps_(steps) {}

    bool run(std::string& error) {
        while (i_ < s_.size()) {
            char c = s_[i_];
            if (c == '\n') {
                ++line_;
                ++i_;
            } else if (std::isspace(static_cast<unsigned char>(c))) {
                ++i_;
            } else if (c == '#') {
                while (i_ < s_.size() && s_[i_] != '\n') ++i_;
            } else if (c == '{') {
                // There is one group_ buffer, so a second '{' before the '}' is refused rather
                // than mixed into the first.
                if (in_group_) return fail(error, "a group inside a group");
                in_group_ = true;
                // Kept because line_ has moved on to the end of the script by the time a missing
                // '}' is noticed.
                group_line_ = line_;
                group_.clear();
                ++i_;
            } else if (c == '}') {
                if (!in_group_) return fail(error, "'}' without '{'");
                in_group_ = false;
                // An empty group adds no step, so every type_group step holds at least one key.
                if (!group_.empty()) steps_.push_back({ScriptStep::type_group, group_, {}});
                ++i_;
            } else if (c == '"') {
                if (!string(error)) return false;
            } else if (!word(error)) {
                return false;
            }
        }
        if (in_group_) {
            line_ = group_line_;
            return fail(error, "'{' without '}'");
        }
        return true;
    }

private:
    bool fail(std::string& error, const std::string& what) {
        error = "line " + std::to_string(line_) + ": " + what;
        return false;
    }

    // Both strings and words send their keys through here, so either may stand inside a group.
    // There the keys wait in group_ and become one step at the '}'; outside, each key is a step of
    // its own.
    void type(uint16_t key) {
        if (in_group_)
            group_.push_back(key);
        else
            steps_.push_back({ScriptStep::type_key, {key}, {}});
    }

    // A quoted string: each character typed in turn; \" and \\ inside.
    bool string(std::string& error) {
        ++i_;
        for (;;) {
            // A string may not run over a line end. That leaves run as the only place that counts
            // lines, and the message names the line the string began on.
            if (i_ >= s_.size() || s_[i_] == '\n') return fail(error, "a string without its closing quote");
            char c = s_[i_++];
            if (c == '"') return true;
            if (c == '\\') {
                if (i_ >= s_.size() || (s_[i_] != '"' && s_[i_] != '\\'))
                    return fail(error, "only \\\" and \\\\ may follow a backslash in a string");
                c = s_[i_++];
            }
            uint16_t key = key_of_char(c);
            // Tabs and each byte of a UTF-8 character end here, as no key types them.
            if (!key) return fail(error, "a string may hold only printable ASCII characters");
            type(key);
        }
    }

    // Two digits at most keep the value within a byte, and the digit test comes before strtoul
    // because that would also take a sign, leading spaces or "0x".
    static bool hex_byte(const std::string& s, uint8_t& value) {
        if (s.empty() || s.size() > 2) return false;
        for (char c : s)
            if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
        value = static_cast<uint8_t>(std::strtoul(s.c_str(), nullptr, 16));
        return true;
    }

    // A key name, key:SS:AA or snap:FILE.
    bool word(std::string& error) {
        // A word also ends at '#', a brace or a quote, so F1{F2} needs no spaces. run has already
        // handled those characters, so at least one is taken here and the loop there moves on.
        size_t start = i_;
        while (i_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[i_])) &&
               s_[i_] != '#' && s_[i_] != '{' && s_[i_] != '}' && s_[i_] != '"')
            ++i_;
        std::string w = s_.substr(start, i_ - start);
        // A binary file: its bytes are not shown as they are.
        for (char c : w)
            if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) {
                char what[64];
                std::snprintf(what, sizeof what, "the byte %02Xh, which no key script holds (it is not text)",
                              static_cast<unsigned>(static_cast<unsigned char>(c)));
                return fail(error, what);
            }
        if (strncasecmp(w.c_str(), "snap:", 5) == 0) {
            if (w.size() == 5) return fail(error, "snap: needs a file name");
            if (in_group_) return fail(error, "snap: cannot stand inside a group");
            // The file name is the rest of the word, so it cannot hold a space, '#', brace or
            // quote.
            steps_.push_back({ScriptStep::take_snap, {}, w.substr(5)});
            return true;
        }
        if (strncasecmp(w.c_str(), "key:", 4) == 0) {
            // Looks for the second colon, past the one in "key:". key:3B:00 gives 3B00h, the same
            // as F1; with a third colon the last part is no hex byte and is refused.
            size_t colon = w.find(':', 4);
            uint8_t scan = 0, ascii = 0;
            if (colon == std::string::npos || !hex_byte(w.substr(4, colon - 4), scan) ||
                !hex_byte(w.substr(colon + 1), ascii))
                return fail(error, "'" + w + "' is not key:SS:AA with two hex bytes");
            type(static_cast<uint16_t>(scan << 8 | ascii));
            return true;
        }
        uint16_t key = key_of_name(w);
        if (!key) return fail(error, "unknown key '" + w + "'");
        type(key);
        return true;
    }

    const std::string& s_;
    std::vector<ScriptStep>& steps_;
    size_t i_ = 0;
    int line_ = 1;
    bool in_group_ = false;
    int group_line_ = 0;
    std::vector<uint16_t> group_;
};

}  // namespace

bool parse_key_script(const std::string& text, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    Parser p(text, steps);
    if (p.run(error)) return true;
    // Steps read before the error are dropped, so a caller never gets the first half of a bad
    // script.
    steps.clear();
    return false;
}
