// Long runs of mixed key operations on awkward texts: after every one the
// text still ends in its closing CR LF, the cursor stands on a real place
// of a laid-out line inside the window, and the table agrees with the text.
#include <random>

#include "text_fixture.h"

namespace {

using EditSequenceTest = TextTest;

// What a fresh layout of the whole text gives for line i.
void expect_sound_state(const std::string& what) {
    SCOPED_TRACE(what);
    const TextBufferRecord& b = TextBuffer;
    const ViewStateRecord& v = ViewState;
    ASSERT_GE(b.text_length, 2);
    ASSERT_EQ(b.text[b.text_length - 2], 0x0D);
    ASSERT_EQ(b.text[b.text_length - 1], 0x0A);
    ASSERT_GE(v.cursor_line, 0);
    ASSERT_LT(v.cursor_line, LineTable.line_count);
    ASSERT_GE(v.cursor_line, v.top_line);
    ASSERT_LT(v.cursor_line, v.top_line + text_rows);
    ASSERT_LE(v.cursor_byte, b.text_length - 2);
    ASSERT_GE(v.cursor_byte, LineTable.line_start[v.cursor_line]);
    ASSERT_EQ(v.cursor_depth, 1);
    // The laid-out lines are exactly what a layout from the start gives.
    uint16_t p = 0;
    for (int i = 0; i <= LineTable.laid_through; ++i) {
        ASSERT_EQ(LineTable.line_start[i], p) << "line " << i;
        LaidLine laid = layout_line(p);
        bool last = laid.next >= b.text_length;
        ASSERT_EQ(LineTable.line_chars[i], laid.count + (last ? 1 : 0)) << "line " << i;
        p = laid.next;
        if (last) break;
    }
    // The cursor's byte is where its column says.
    uint16_t at = LineTable.line_start[v.cursor_line];
    for (int k = 0; k < v.cursor_col; ++k) at += char_bytes_at(at);
    ASSERT_EQ(v.cursor_byte, at);
}

TEST_F(EditSequenceTest, MixedOperationsKeepEverythingSound) {
    const std::vector<std::string> pieces = {"a", "\t", "\r\n", "\r", "\n", "\x82\xa0", "\xb1",
                                             "xyzxyzxyzxyz", "\t\t", std::string(25, 'q')};
    const std::vector<std::string> starts = {
        "",
        std::string(24, 'a') + "\tb\r\n" + std::string(25, 'c') + "\t\x82\xa0",
        "one\r\ntwo\r\n\r\nthree\rfour\n" + std::string(60, 'w') + "\x82",
        repeat("\t\x82\xa0z\r\n", 30),
        repeat("x\r\n", 1100),
        repeat("\t", 3000) + "\x82",
    };
    for (unsigned seed = 1; seed <= 36; ++seed) {
        std::mt19937 rng(seed);
        reset_text_state();
        load(starts[seed % starts.size()]);
        for (int step = 0; step < 400; ++step) {
            int op = static_cast<int>(rng() % 16);
            std::string what = "seed " + std::to_string(seed) + " step " + std::to_string(step) +
                               " op " + std::to_string(op);
            switch (op) {
                case 0: case 1: case 2: insert_text(pieces[rng() % pieces.size()].c_str()); break;
                case 3: case 4:   // Backspace as the main loop does it
                    if (ViewState.cursor_col != 0 || ViewState.cursor_line != 0) {
                        step_left();
                        delete_chars(1);
                    }
                    break;
                case 5: cursor_left(); break;
                case 6: cursor_right(); break;
                case 7: cursor_up(); break;
                case 8: cursor_down(); break;
                case 9: rng() % 2 ? page_up() : page_down(); break;
                case 10: rng() % 2 ? line_home() : line_end(); break;
                case 11: rng() % 4 ? clip_line(1) : text_start(); break;
                case 12: clip_line(0); break;
                case 13: paste_line(); break;
                case 14: text_end(); break;
                case 15: delete_chars(1); break;
            }
            expect_sound_state(what);
            if (HasFatalFailure()) return;
            ASSERT_LT(TextBuffer.text_length, 15900) << "keep clear of the limit";
        }
    }
}

}  // namespace
