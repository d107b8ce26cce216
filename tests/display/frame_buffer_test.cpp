// Pixels, row blanking and scrolling in the screen image.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "display/frame_buffer.h"

namespace {

// Fills the image with bytes that differ from their neighbours and from 0.
std::vector<uint8_t> fill_pattern() {
    // The values run from 1 to 255, so a cleared byte always shows. The pattern repeats every 255
    // bytes while a text row takes 270, so each text row starts 15 bytes further into it and no
    // two rows are alike.
    for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 37 % 255 + 1);
    return std::vector<uint8_t>(FrameBuffer, FrameBuffer + frame_bytes);
}

std::vector<uint8_t> image() { return std::vector<uint8_t>(FrameBuffer, FrameBuffer + frame_bytes); }

// A text row is 9 pixel rows of 30 bytes, 270 in all. Rows 0 to 6 end at byte 1889, which leaves
// pixel row 63 outside every text row.
bool row_blank(int r) {
    for (int i = 270 * r; i < 270 * r + 270; ++i)
        if (FrameBuffer[i] != 0) return false;
    return true;
}

bool row_equals(const std::vector<uint8_t>& old, int now_row, int old_row) {
    return memcmp(FrameBuffer + 270 * now_row, old.data() + 270 * old_row, 270) == 0;
}

}  // namespace

TEST(FrameBuffer, SetPixelTouchesOneBit) {
    memset(FrameBuffer, 0, frame_bytes);
    // Byte 63 * 30 + 239 / 8 = 1919, the last of the image; x % 8 is 7, so the pixel is bit 0.
    set_pixel(239, 63, 1);
    EXPECT_EQ(FrameBuffer[1919], 0x01);
    set_pixel(8, 0, 1);
    EXPECT_EQ(FrameBuffer[1], 0x80);
    set_pixel(0, 0, 1);
    EXPECT_EQ(FrameBuffer[0], 0x80);
    set_pixel(13, 2, 0x100);   // only the low 8 bits of on count: this clears
    EXPECT_EQ(FrameBuffer[61], 0x00);

    memset(FrameBuffer, 0xFF, frame_bytes);
    // 13 % 8 = 5 selects mask 80h >> 5 = 04h, and FFh without it is FBh.
    set_pixel(13, 2, 0);
    EXPECT_EQ(FrameBuffer[61], 0xFB);
    set_pixel(13, 2 + 256, 1);   // only the low 8 bits of y count
    EXPECT_EQ(FrameBuffer[61], 0xFF);
    set_pixel(13, 2, 0);
    std::vector<uint8_t> want(frame_bytes, 0xFF);
    want[61] = 0xFB;
    EXPECT_EQ(image(), want);
}

TEST(FrameBuffer, SetPixelOutsideTheScreenChangesNothing) {
    std::vector<uint8_t> old = fill_pattern();
    // Without the range check, x = 240 would land in byte 30, the left edge of the next pixel row,
    // and y = 64 just past the image.
    set_pixel(240, 0, 1);
    set_pixel(0, 64, 0);
    set_pixel(0xFFFF, 255, 1);
    EXPECT_EQ(image(), old);
}

TEST(FrameBuffer, ClearRowSpan) {
    std::vector<uint8_t> want = fill_pattern();
    clear_row_span(2, 29, 1);
    for (int y = 18; y <= 26; ++y) want[y * 30 + 29] = 0;
    EXPECT_EQ(image(), want);

    clear_row_span(6, 0, 30);
    for (int i = 1620; i < 1890; ++i) want[i] = 0;
    EXPECT_EQ(image(), want);

    clear_row_span(0, 3, 4);
    for (int y = 0; y <= 8; ++y)
        for (int b = 3; b < 7; ++b) want[y * 30 + b] = 0;
    EXPECT_EQ(image(), want);
}

TEST(FrameBuffer, ClearRowSpanStaysInsideItsRow) {
    std::vector<uint8_t> want = fill_pattern();
    // Bytes 28 to 32 are asked for, but 30 to 32 would be the start of the next pixel row.
    clear_row_span(1, 28, 5);   // cut at the row's right edge
    for (int y = 9; y <= 17; ++y) want[y * 30 + 28] = want[y * 30 + 29] = 0;
    EXPECT_EQ(image(), want);
    // Neither a row outside 0 to 6, nor a start byte past the edge, nor a zero count may clear
    // anything, so the expected image stays as it was.
    clear_row_span(7, 0, 30);
    clear_row_span(-1, 0, 30);
    clear_row_span(0, 30, 1);
    clear_row_span(0, 0, 0);
    EXPECT_EQ(image(), want);
}

TEST(FrameBuffer, ClearTextRow) {
    std::vector<uint8_t> want = fill_pattern();
    clear_text_row(6);
    for (int i = 1620; i < 1890; ++i) want[i] = 0;   // pixel rows 54-62, not 63
    EXPECT_EQ(image(), want);
    clear_text_row(0);
    for (int i = 0; i < 270; ++i) want[i] = 0;
    EXPECT_EQ(image(), want);
    // Row 7 would begin at byte 1890, where only the 30 bytes of pixel row 63 are left.
    clear_text_row(7);
    EXPECT_EQ(image(), want);
}

TEST(FrameBuffer, ScrollDown) {
    std::vector<uint8_t> old = fill_pattern();
    scroll_text_area(0);
    for (int r = 1; r <= 5; ++r) EXPECT_TRUE(row_equals(old, r, r - 1)) << r;
    EXPECT_TRUE(row_blank(0));
    // Row 6 takes no part in the move, yet scrolling down blanks it as well.
    EXPECT_TRUE(row_blank(6));
    EXPECT_EQ(memcmp(FrameBuffer + 1890, old.data() + 1890, 30), 0);   // pixel row 63
}

TEST(FrameBuffer, ScrollUp) {
    std::vector<uint8_t> old = fill_pattern();
    scroll_text_area(1);
    for (int r = 0; r <= 4; ++r) EXPECT_TRUE(row_equals(old, r, r + 1)) << r;
    // Scrolling up leaves row 5 in place, so its old contents now stand in both rows 4 and 5.
    EXPECT_TRUE(row_equals(old, 5, 5));
    EXPECT_TRUE(row_equals(old, 6, 6));
    EXPECT_EQ(memcmp(FrameBuffer + 1890, old.data() + 1890, 30), 0);
}

TEST(FrameBuffer, ScrollOtherDirectionsChangeNothing) {
    std::vector<uint8_t> old = fill_pattern();
    // 256 has a low byte of 0, so it would scroll down if only that byte were tested.
    for (int16_t d : {2, -1, 256}) {
        scroll_text_area(d);
        EXPECT_EQ(image(), old) << d;
    }
}
