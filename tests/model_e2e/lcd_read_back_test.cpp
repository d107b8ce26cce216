// The LCD read back cell by cell (only what changed since the last read)
// against a full read, after every key of the model's key scripts and
// after random writes anywhere in the display memory.
#include <cstring>
#include <random>

#include "display/frame_buffer.h"
#include "key_scripts.h"
#include "platform/machine/lcd_controller.h"
#include "platform/machine/lcd_ports.h"
#include "platform/screen/lcd_text.h"
#include "press_in_process.h"
#include "start_documents.h"
#include "text/text_fixture.h"

namespace {

const LcdGlyphs& test_glyphs() {
    static LcdGlyphs glyphs;
    if (glyphs.distinct == 0) {
        const std::string font = test_font_bytes();
        lcd_glyphs_from_font(glyphs, reinterpret_cast<const uint8_t*>(font.data()), font.size());
    }
    return glyphs;
}

// Where the kept picture and a full read differ; empty when they agree.
std::string difference(const LcdText& kept, const LcdText& whole) {
    std::string d;
    if (kept.cursor_row != whole.cursor_row || kept.cursor_col != whole.cursor_col)
        d += " cursor " + std::to_string(kept.cursor_row) + "," + std::to_string(kept.cursor_col) + " for " +
             std::to_string(whole.cursor_row) + "," + std::to_string(whole.cursor_col);
    for (int r = 0; r < lcd_text_rows; ++r) {
        if (kept.continued[r] != whole.continued[r]) d += " sliver of row " + std::to_string(r);
        if (kept.bar_col[r] != whole.bar_col[r]) d += " bar of row " + std::to_string(r);
        for (int c = 0; c < lcd_text_cols; ++c)
            if (kept.cells[r][c] != whole.cells[r][c]) d += " cell " + std::to_string(r) + "," + std::to_string(c);
    }
    return d;
}

// Reads the LCD both ways; the kept picture is brought up to date.
std::string read_both(LcdText& kept) {
    uint32_t changed[lcd_pixel_rows];
    lcd_take_changed_bytes(changed);
    lcd_text_update(test_glyphs(), lcd_memory(), changed, kept);
    LcdText whole;
    lcd_text_read(test_glyphs(), lcd_memory(), whole);
    return difference(kept, whole);
}

// A kept picture that matches the LCD as it is now.
void start_reading(LcdText& kept) {
    uint32_t changed[lcd_pixel_rows];
    lcd_take_changed_bytes(changed);
    lcd_text_read(test_glyphs(), lcd_memory(), kept);
}

class LcdReadBack : public TextTest, public ::testing::WithParamInterface<int> {};

TEST_P(LcdReadBack, EveryKeyReadsAsAFullRead) {
    const Start& start = starts()[static_cast<size_t>(GetParam())];
    for (int k = 0; k < 3; ++k) {
        const uint32_t seed = static_cast<uint32_t>(700000 + 1000 * GetParam() + k);
        KeyScript s = random_script(start.doc, seed, 400, start.lead);
        reset_text_state();
        load(start.doc);
        lcd_refresh();
        LcdText kept;
        start_reading(kept);
        KeyModel m(start.doc);
        for (size_t i = 0; i < s.keys.size(); ++i) {
            if (m.limit_pending()) {   // the key that dismisses the message was queued
                m.press(s.keys[i]);
                continue;
            }
            m.press(s.keys[i]);
            if (m.limit_pending()) test_queue_keys({0x011B});
            press(s.keys[i]);
            lcd_refresh();
            const std::string d = read_both(kept);
            ASSERT_EQ(d, "") << "seed " << seed << " key " << i << " (" << script_token(s.keys[i]) << ")";
        }
        test_clear_keys();
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, LcdReadBack, ::testing::Range(0, static_cast<int>(starts().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(starts()[static_cast<size_t>(info.param)].name);
                         });

// Bytes written straight into the controller's memory, a few at a time,
// over glyphs, bars, the blank rows between text rows and the slivers.
TEST_F(TextTest, RandomWritesReadAsAFullRead) {
    load("the quick brown fox\r\n\x82\xa0\x82\xa2\x82\xa4 jumps over\r\nthe lazy dog");
    lcd_refresh();
    LcdText kept;
    start_reading(kept);
    std::mt19937 random(4040);
    for (int round = 0; round < 3000; ++round) {
        const int writes = 1 + static_cast<int>(random() % 6);
        for (int w = 0; w < writes; ++w) {
            const uint32_t at = random() % lcd_shown_bytes;
            // Whole glyph rows and bar columns besides random bits.
            const uint8_t patterns[] = {0xFF, 0x00, 0x04, 0x80, 0xE0, static_cast<uint8_t>(random())};
            LcdPorts.memory[at] = patterns[random() % sizeof patterns];
        }
        // A bar drawn or erased: the nine pixel rows of a cell's left column.
        const int r = static_cast<int>(random() % lcd_text_rows), x = 2 + 9 * static_cast<int>(random() % 27);
        const bool ink = random() % 2 == 0;
        for (int y = 9 * r; y < 9 * r + 9; ++y) {
            uint8_t& b = LcdPorts.memory[y * 30 + x / 8];
            b = static_cast<uint8_t>(ink ? b | 1 << (x % 8) : b & ~(1 << (x % 8)));
        }
        if (round % 7 == 0) {  // a row's nine pixel rows copied over a neighbour's, as a scroll does
            const int to = static_cast<int>(random() % lcd_text_rows);
            const int from = to == 0 ? 1 : to == lcd_text_rows - 1 ? to - 1 : to + (random() % 2 ? 1 : -1);
            std::memmove(LcdPorts.memory + 270 * to, LcdPorts.memory + 270 * from, 270);
        }
        if (round % 500 == 0) lcd_refresh();  // the editor's picture again
        ASSERT_EQ(read_both(kept), "") << "round " << round;
    }
}

}  // namespace
