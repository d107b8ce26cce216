// A small model of the editing keys in direct input: the document as a
// string, laid out whole after every change, and the cursor as a display
// line and column over that layout.  It knows nothing of the editor's
// incremental table; what it predicts is what a user sees: which text the
// keys make, where the cursor is, and when the limit message appears.
//
// After an edit the cursor is placed by its byte: on the last display line
// that starts at or before it.  A move can still stop after the last
// character of a full line (End, Up, Down), which is the same byte as the
// next line's start; Right from there goes to that start.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class KeyModel {
public:
    static constexpr int cap_lines = 1025;    // display lines 0 to 1024
    static constexpr size_t byte_limit = 16000;
    static constexpr int rows = 6;

    explicit KeyModel(const std::string& doc) : text_(doc + "\r\n") { relayout(); }

    std::string doc() const { return text_.substr(0, text_.size() - 2); }
    int line() const { return line_; }
    int col() const { return col_; }
    int top() const { return top_; }
    int row() const { return line_ - top_; }
    // Cell column of the cursor bar on its row.
    int cell() const { return locate().x / 9; }
    int byte() const { return locate().byte; }
    int line_count() const { return static_cast<int>(lines_.size()); }

    // A key of the main loop with kana mode off; returns false for a key the
    // model does not know.  After a key that shows the limit message, the
    // next key only dismisses it (limit_pending()).
    bool press(const std::string& key) {
        if (limit_pending_) {
            limit_pending_ = false;
            return true;
        }
        if (key == "Left") step_left();
        else if (key == "Right") step_right();
        else if (key == "Up") cursor_up();
        else if (key == "Down") cursor_down();
        else if (key == "Home") col_ = 0, clamp();
        else if (key == "End") col_ = lines_[line_].chars, clamp();
        else if (key == "PgUp") page_up();
        else if (key == "PgDn") page_down();
        else if (key == "Ctrl+T") line_ = col_ = top_ = 0;
        else if (key == "Ctrl+E") text_end();
        else if (key == "Enter") insert("\r\n");
        else if (key == "Tab") insert("\t");
        else if (key == "Space") insert(" ");
        else if (key == "BS") backspace();
        else if (key == "Ctrl+C") clip_line(true);
        else if (key == "Ctrl+D") clip_line(false);
        else if (key == "Ctrl+V") paste();
        else if (key.size() == 1 && key[0] > 0x20 && key[0] < 0x7F) insert(key);
        else if (key.size() == 9 && key.compare(0, 7, "key:00:") == 0) {
            insert(std::string(1, static_cast<char>(std::stoi(key.substr(7), nullptr, 16))));
        } else return false;
        return true;
    }
    bool limit_pending() const { return limit_pending_; }
    int refusals() const { return refusals_; }

private:
    struct Line {
        size_t start;
        int chars;   // the last line counts one more than it holds
    };
    struct Spot {
        size_t byte;
        int x;
    };

    static bool lead(uint8_t b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    // A lead byte right before the closing CR has no partner.
    bool pair_at(size_t p, const std::string& t) const {
        return lead(static_cast<uint8_t>(t[p])) && p + 3 != t.size();
    }

    // One display line from p: where the next starts and how many characters.
    std::pair<size_t, int> lay(const std::string& t, size_t p) const {
        int x = 3, count = 0;
        while (x < 237 && p < t.size()) {
            uint8_t b = static_cast<uint8_t>(t[p]);
            if (pair_at(p, t)) {
                if ((x += 9) > 237) break;
                p += 2;
            } else if (b == '\r') {
                ++count;
                ++p;
                if (p < t.size() && t[p] == '\n') ++p;
                break;
            } else if (b == '\t') {
                x = 3 + ((x - 3) / 36 + 1) * 36;
                if (x >= 228) break;
                ++p;
            } else {
                if ((x += 9) > 237) break;
                ++p;
            }
            ++count;
        }
        return {p, count};
    }

    // The whole layout of t up to the cap; returns where the text past the
    // cap starts (t's size when all of it is held).
    size_t layout(const std::string& t, std::vector<Line>* out) const {
        size_t p = 0;
        for (int i = 0; i < cap_lines; ++i) {
            auto laid = lay(t, p);
            bool last = laid.first >= t.size();
            if (out != nullptr) out->push_back({p, laid.second + (last ? 1 : 0)});
            p = laid.first;
            if (last) break;
        }
        return p;
    }
    void relayout() {
        lines_.clear();
        layout(text_, &lines_);
    }

    // The cursor's byte and x on its line; the column as the editor clamps it.
    Spot locate(int* clamped = nullptr) const {
        const Line& l = lines_[line_];
        size_t p = l.start;
        int x = 0;
        int i = 0;
        for (; i < l.chars; ++i) {
            if (text_[p] == '\r' || i == col_) break;
            uint8_t b = static_cast<uint8_t>(text_[p]);
            x = b == '\t' ? (x / 36 + 1) * 36 : x + 9;
            p += pair_at(p, text_) ? 2 : 1;
        }
        if (clamped != nullptr) *clamped = i;
        return {p, x};
    }
    void clamp() {
        int c = 0;
        locate(&c);
        col_ = c;
    }

    void cursor_up() {
        if (line_ > 0 && --line_ < top_) --top_;
        clamp();
    }
    void cursor_down() {
        if (line_ < line_count() - 1 && ++line_ >= top_ + rows) ++top_;
        clamp();
    }
    void step_right() {
        if (++col_ >= lines_[line_].chars) {
            col_ = 0;
            cursor_down();
        }
        clamp();
    }
    void step_left() {
        if (byte() == 0) return;
        if (--col_ < 0) {
            cursor_up();
            col_ = lines_[line_].chars - 1;
        }
        clamp();
    }
    void page_up() {
        int r = row();
        if (top_ > 0) {
            top_ = top_ > rows ? top_ - rows : 0;
            line_ = top_ + r;
        }
        clamp();
    }
    void page_down() {
        int r = row();
        int highest = line_count() - rows;
        if (top_ < highest) {
            top_ = top_ + rows > highest ? highest : top_ + rows;
            line_ = top_ + r > line_count() - 1 ? line_count() - 1 : top_ + r;
        }
        clamp();
    }
    void text_end() {
        line_ = line_count() - 1;
        top_ = line_ - rows + 1 > 0 ? line_ - rows + 1 : 0;
        col_ = lines_[line_].chars;
        clamp();
    }

    // The cursor on byte b after an edit, and the window following it.
    void place_at(size_t b) {
        line_ = 0;
        while (line_ + 1 < line_count() && lines_[line_ + 1].start <= b) ++line_;
        col_ = 0;
        for (size_t p = lines_[line_].start; p < b; p += pair_at(p, text_) ? 2 : 1) ++col_;
        if (line_ < top_) top_ = line_;
        if (line_ >= top_ + rows) top_ = line_ - rows + 1;
    }
    // An insertion or cut at column 0 of the window's top row shows the
    // line above too.
    void top_follows_column_zero() {
        if (col_ == 0 && line_ == top_ && top_ > 0) --top_;
    }

    void insert(const std::string& s) {
        const size_t at = byte();
        std::string next = text_.substr(0, at) + s + text_.substr(at);
        const size_t unshown_after = layout(next, nullptr);
        bool refused = next.size() - 2 > byte_limit;
        if (!refused && unshown_after < next.size()) {
            // The typed text, and the cursor after it, must stay on a held
            // line; text after it may be pushed past the last one.
            refused = at + s.size() >= unshown_after;
        }
        if (refused) {
            limit_pending_ = true;
            ++refusals_;
            return;
        }
        top_follows_column_zero();
        text_ = next;
        relayout();
        place_at(at + s.size());
    }

    void erase(size_t at, size_t n) {
        top_follows_column_zero();
        text_.erase(at, n);
        relayout();
        place_at(at);
    }

    void backspace() {
        if (line_ == 0 && col_ == 0) return;
        step_left();
        const size_t at = byte();
        if (at + 2 >= text_.size()) return;   // the closing CR LF stays
        size_t n = pair_at(at, text_) ? 2 : 1;
        if (text_[at] == '\r' && text_[at + 1] == '\n') n = 2;
        if (at + n > text_.size() - 2) return;
        erase(at, n);
    }

    void clip_line(bool copy_only) {
        col_ = lines_[line_].chars;
        clamp();
        step_right();
        const size_t b = byte();
        step_left();
        col_ = 0;
        const size_t a = byte();
        clip_ = text_.substr(a, b - a);
        if (copy_only || clip_.empty()) return;
        text_.erase(a, b - a);
        relayout();
        place_at(a);
    }

    void paste() {
        if (clip_.empty()) return;
        col_ = 0;
        insert(clip_);
    }

    std::string text_;   // the document and its closing CR LF
    std::vector<Line> lines_;
    int line_ = 0, col_ = 0, top_ = 0;
    std::string clip_;
    bool limit_pending_ = false;
    int refusals_ = 0;
};
