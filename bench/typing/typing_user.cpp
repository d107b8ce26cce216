#include "typing_user.h"

#include <cstring>
#include <map>

#include "kana/romaji_table.h"
#include "platform/keys/pc_keys.h"

namespace typing {

namespace {

constexpr char32_t mark = U'\uFF3F';   // ＿ after a composition
constexpr int walk_limit = 40;
constexpr size_t composition_chars = 17;

// The editor's romaji table turned round: kana to the shortest key.
struct Inverse {
    std::map<std::string, std::string> keys;
    Inverse() {
        const char* p = RomajiTable;
        while (*p == ' ') {
            const char* k = ++p;
            while (*p && *p != ' ' && static_cast<uint8_t>(*p) < 0x80) ++p;
            std::string key(k, p);
            // A key's characters are single bytes; the kana after them are
            // double-byte (a key may itself be a symbol such as "," or "-").
            if (key.empty() && *p) key = std::string(1, *p++);
            const char* v = p;
            while (*p && *p != ' ') ++p;
            std::string kana(v, p);
            for (char& c : key)
                if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
            auto it = keys.find(kana);
            if (it == keys.end() || it->second.size() > key.size()) keys[kana] = key;
        }
    }
};
const Inverse& inverse() {
    static Inverse table;
    return table;
}

bool is_vowel_or_y_or_n(char c) { return std::strchr("aiueoyn", c) != nullptr; }

std::string sjis_char(const std::string& s, size_t i) { return s.substr(i, 2); }

class User {
public:
    User(const Line& line, bool prediction, const Keyboard& kb, Counts& counts)
        : line_(line), prediction_(prediction), kb_(kb), counts_(counts) {}

    void run() {
        size_t pos = 0;
        while (pos < line_.text.size()) pos = unit_at(pos);
        end_pending(0);
        press(pc_keys::enter);
    }

private:
    enum class Pending { none, composing, converting, closeable };

    const Line& line_;
    bool prediction_;
    const Keyboard& kb_;
    Counts& counts_;
    Pending pending_ = Pending::none;

    void press(uint16_t key) {
        kb_.press({key});
        ++counts_.keys;
    }
    void press_char(char c) { press(pc_keys::for_char(static_cast<uint8_t>(c))); }

    // The piece that begins at character pos, and its index.
    size_t piece_at(size_t pos) const {
        size_t at = 0;
        for (size_t i = 0; i < line_.pieces.size(); ++i) {
            if (at == pos) return i;
            at += line_.pieces[i].text.size();
        }
        return line_.pieces.size();
    }

    // The words the screen offers: after the composition's mark, or from
    // the row's start right after a commit; each after its digit.
    std::vector<std::u32string> offered(const Screen& s) const {
        std::vector<std::u32string> words;
        size_t i = s.status.find(mark);
        i = i == std::u32string::npos ? 0 : i + 1;
        if (i >= s.status.size() || s.status[i] != U'\uFF11') return words;
        for (char32_t digit = U'\uFF11'; i < s.status.size() && s.status[i] == digit; ++digit) {
            std::u32string w;
            for (++i; i < s.status.size() && s.status[i] != digit + 1 && s.status[i] != U' '; ++i) w += s.status[i];
            words.push_back(w);
        }
        return words;
    }

    // What the composition or conversion shows, without its mark.
    static std::u32string shown(const Screen& s) {
        size_t i = s.status.find(mark);
        return i == std::u32string::npos ? std::u32string() : s.status.substr(0, i);
    }

    // Takes the longest offered word that the line goes on with and that
    // ends where a word ends; the position after it, or pos.
    size_t pick(size_t pos) {
        if (!prediction_) return pos;
        std::vector<std::u32string> words = offered(kb_.screen());
        size_t best = 0, best_len = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            const std::u32string& w = words[i];
            if (w.empty() || w.size() <= best_len || pos + w.size() > line_.text.size()) continue;
            if (line_.text.compare(pos, w.size(), w) != 0 || !line_.boundary[pos + w.size()]) continue;
            best = i + 1;
            best_len = w.size();
        }
        if (best == 0) return pos;
        press_char(static_cast<char>('0' + best));
        ++counts_.picks;
        for (size_t i = pos + 1; i <= pos + best_len; ++i)
            if (line_.boundary[i]) ++counts_.words_picked;
        pending_ = Pending::none;
        return pos + best_len;
    }

    // Ends what waits before a key that does not begin a composition of
    // its own (first 0), or before the first key of the next one.
    void end_pending(char first) {
        bool letter = (first >= 'a' && first <= 'z') && first != 'u';
        if (pending_ == Pending::converting && first > ' ') {
        } else if (pending_ == Pending::closeable && letter) {
        } else if (pending_ != Pending::none) {
            press(pc_keys::enter);
        }
        pending_ = Pending::none;
        // A digit with words offered would take one: Esc puts the row away.
        if (prediction_ && first >= '1' && first <= '9' && !offered(kb_.screen()).empty()) press(pc_keys::esc);
    }

    // Types keys into a composition, taking an offered word as soon as it
    // shows; the position after the word taken, or pos.
    size_t compose(size_t pos, const std::string& keys) {
        for (size_t k = 0; k < keys.size(); ++k) {
            if (k == 0) end_pending(keys[0]);
            press_char(keys[k]);
            size_t after = pick(pos);
            if (after != pos) return after;
        }
        pending_ = Pending::composing;
        return pos;
    }

    // What a failed composition or conversion leaves is dropped, and the
    // characters go in as an input method types them.
    size_t type_other(size_t pos, size_t end, bool drop) {
        if (drop) {
            press(pc_keys::esc);
            if (!shown(kb_.screen()).empty()) press(pc_keys::esc);
            pending_ = Pending::none;
        }
        end_pending(0);
        for (size_t i = piece_at(pos); pos < end && i < line_.pieces.size(); ++i) {
            const Piece& p = line_.pieces[i];
            for (size_t b = 0; b < p.sjis.size();) {
                uint8_t lead = static_cast<uint8_t>(p.sjis[b]);
                if ((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) {
                    kb_.press({lead, static_cast<uint8_t>(p.sjis[b + 1])});
                    counts_.keys += 2;
                    b += 2;
                } else {
                    // Single bytes go in with kana input off.
                    press(pc_keys::function_key(10, 0));
                    press(pc_keys::for_char(lead));
                    press(pc_keys::function_key(10, 0));
                    b += 1;
                }
                ++counts_.other_characters;
            }
            pos += p.text.size();
        }
        return pos;
    }

    size_t unit_at(size_t pos) {
        size_t after = pending_ == Pending::none ? pick(pos) : pos;
        if (after != pos) return after;
        size_t i = piece_at(pos);
        const Piece& first = line_.pieces[i];
        // Runs of kana, of katakana and of symbols are one composition.
        // A composition holds 37 bytes: a run stops before it would pass
        // 17 characters.
        size_t j = i + 1;
        size_t run = first.text.size();
        if (first.kind == Kind::kana || first.kind == Kind::katakana || first.kind == Kind::symbol)
            while (j < line_.pieces.size() && line_.pieces[j].kind == first.kind &&
                   run + line_.pieces[j].text.size() <= composition_chars)
                run += line_.pieces[j++].text.size();
        std::u32string text;
        std::string reading, keys;
        for (size_t k = i; k < j; ++k) {
            text += line_.pieces[k].text;
            reading += line_.pieces[k].reading;
        }
        const size_t end = pos + text.size();
        switch (first.kind) {
        case Kind::space:
            end_pending(0);
            for (size_t k = 0; k < first.text.size(); ++k) press_char(' ');
            return end;
        case Kind::ascii:
            end_pending(0);
            press(pc_keys::function_key(10, 0));
            for (char c : first.sjis) press_char(c);
            press(pc_keys::function_key(10, 0));
            return end;
        case Kind::other:
            return type_other(pos, end, false);
        case Kind::symbol:
            for (size_t k = i; k < j; ++k) keys += key_of_symbol(line_.pieces[k].sjis);
            break;
        default:
            if (reading.size() / 2 > composition_chars || !romaji_of(reading, keys))
                return type_other(pos, end, false);
        }
        after = compose(pos, keys);
        if (after != pos) return after;
        const bool one_leader = keys.size() == 1 && std::strchr("0123456789*+/-`\\,.[{", keys[0]);
        if (first.kind == Kind::katakana) {
            press(pc_keys::tab);
            after = pick(pos);
            if (after != pos) return after;
            pending_ = Pending::closeable;
        } else if (one_leader) {
            pending_ = Pending::closeable;
        }
        if (first.kind != Kind::kanji) {
            if (shown(kb_.screen()) != text) return type_other(pos, end, true);
            return end;
        }
        // Space through the candidates until the word shows.
        std::u32string first_shown;
        for (int n = 0; n < walk_limit; ++n) {
            press_char(' ');
            std::u32string s = shown(kb_.screen());
            if (s == text) {
                pending_ = Pending::converting;
                return end;
            }
            if (n == 0) first_shown = s;
            else if (s == first_shown) break;
        }
        return type_other(pos, end, true);
    }
};

}  // namespace

bool romaji_of(const std::string& reading, std::string& keys) {
    const auto& table = inverse().keys;
    keys.clear();
    std::vector<std::string> parts;
    for (size_t i = 0; i < reading.size();) {
        auto two = i + 4 <= reading.size() ? table.find(reading.substr(i, 4)) : table.end();
        if (two != table.end()) {
            parts.push_back(two->second);
            i += 4;
            continue;
        }
        std::string c = sjis_char(reading, i);
        if (c == "\x82\xc1") {
            parts.push_back("\x01");   // っ: settled below
        } else if (c == "\x82\xf1") {
            parts.push_back("\x02");   // ん
        } else {
            auto one = table.find(c);
            if (one == table.end()) return false;
            parts.push_back(one->second);
        }
        i += 2;
    }
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string next = i + 1 < parts.size() ? parts[i + 1] : std::string();
        if (parts[i] == "\x01") {
            bool doubles = !next.empty() && next[0] >= 'a' && next[0] <= 'z' && !is_vowel_or_y_or_n(next[0]);
            keys += doubles ? std::string(1, next[0]) : std::string("ltu");
        } else if (parts[i] == "\x02") {
            bool plain = !next.empty() && next[0] >= 'a' && next[0] <= 'z' && !is_vowel_or_y_or_n(next[0]);
            keys += plain ? "n" : "nn";
        } else {
            keys += parts[i];
        }
    }
    return !keys.empty();
}

char key_of_symbol(const std::string& sjis_char) {
    const auto& table = inverse().keys;
    auto it = table.find(sjis_char);
    if (it == table.end() || it->second.size() != 1) return 0;
    char c = it->second[0];
    return (c >= 'a' && c <= 'z') ? 0 : c;
}

void type_line(const Line& line, bool prediction, const Keyboard& kb, Counts& counts) {
    counts.characters += static_cast<long>(line.text.size()) + 1;
    counts.words += line.words;
    User(line, prediction, kb, counts).run();
}

}  // namespace typing
