// A document in a test buffer, laid out and shown as after loading.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/test_hooks.h"
#include "support/harness.h"
#include "display/font.h"
#include "text/cursor.h"
#include "text/editing.h"
#include "text/text_buffer.h"

class TextTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        test_clear_keys();
        static std::string font = test_font_bytes();
        RamFont = reinterpret_cast<uint8_t*>(&font[0]);
        TextBuffer.text = buffer_;
        reset_text_state();
        memset(buffer_, 0, sizeof buffer_);
    }
    void TearDown() override { test_clear_keys(); }

    // Places doc in the buffer as a load does: laid out, cursor at the start,
    // window drawn.
    void load(const std::string& doc) {
        memcpy(buffer_, doc.data(), doc.size());
        set_text_length(static_cast<uint16_t>(doc.size()));
        set_cursor(0, 0);
        redraw_window(redraw_all);
    }
    // Puts the window's top at top and the cursor on line, col; redraws.
    void put_cursor(int top, int line, int col) {
        ViewState.top_line = static_cast<int16_t>(top);
        ViewState.cursor_line = static_cast<int16_t>(line);
        ViewState.cursor_col = static_cast<int16_t>(col);
        redraw_window(redraw_all);
    }
    // The document bytes, without the closing CR LF.
    std::string doc() const {
        return std::string(reinterpret_cast<const char*>(buffer_), TextBuffer.text_length - 2);
    }
    std::string closing() const {
        return std::string(reinterpret_cast<const char*>(buffer_) + TextBuffer.text_length - 2, 2);
    }
    // Display line i's bytes.
    std::string line(int i) const {
        return std::string(reinterpret_cast<const char*>(buffer_) + LineTable.line_start[i],
                           LineTable.line_start[i + 1] - LineTable.line_start[i]);
    }
    static int chars(int i) { return LineTable.line_chars[i]; }
    static int row() { return ViewState.cursor_line - ViewState.top_line; }

    uint8_t buffer_[text_capacity];
};

inline std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}
