// The port sequence that copies the screen image to the LCD controller.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "display/frame_buffer.h"
#include "platform/machine/lcd_controller.h"
#include "platform/linux/test_hooks.h"

namespace {

// One register access: reg is the byte sent to port 8011h, value the byte sent to 8010h after it.
struct Pair {
    uint8_t reg;
    uint8_t value;
    bool operator==(const Pair& o) const { return reg == o.reg && value == o.value; }
};

// The writes of one refresh as register/value pairs, each checked to be a
// write to 8011h then one to 8010h, both with interrupts held off.
std::vector<Pair> refresh_pairs() {
    test_record_ports(true);
    lcd_refresh();
    test_record_ports(false);
    const std::vector<PortWrite>& w = test_port_writes();
    std::vector<Pair> pairs;
    // 64 pixel rows of 2 address pairs and 30 data pairs make 2048 pairs, or 4096 writes. A wrong
    // count does not stop the test here, so callers check the size before they index the result.
    EXPECT_EQ(w.size(), 4096u);
    for (size_t i = 0; i + 1 < w.size(); i += 2) {
        EXPECT_EQ(w[i].port, 0x8011) << i;
        EXPECT_EQ(w[i + 1].port, 0x8010) << i + 1;
        EXPECT_TRUE(w[i].interrupts_off) << i;
        EXPECT_TRUE(w[i + 1].interrupts_off) << i + 1;
        pairs.push_back({w[i].value, w[i + 1].value});
    }
    return pairs;
}

// Moves bit i to bit 7 - i, so 12h (bits 4 and 1) becomes 48h (bits 3 and 6).
uint8_t mirrored(uint8_t b) {
    uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1 << i)) r |= static_cast<uint8_t>(0x80 >> i);
    return r;
}

// The pairs of a refresh made pair by pair from the image as it is now.
std::vector<Pair> plain_refresh_pairs() {
    std::vector<Pair> want;
    for (int y = 0; y < 64; ++y) {
        int a = 30 * y;
        want.push_back({0x0A, static_cast<uint8_t>(a & 0xFF)});
        want.push_back({0x0B, static_cast<uint8_t>(a >> 8)});
        for (int i = 0; i < 30; ++i) want.push_back({0x0C, mirrored(FrameBuffer[a + i])});
    }
    return want;
}

}  // namespace

TEST(LcdRefresh, SingleInkedPixel) {
    test_reset_platform();
    memset(FrameBuffer, 0, frame_bytes);
    FrameBuffer[0] = 0x01;
    std::vector<Pair> pairs = refresh_pairs();
    ASSERT_EQ(pairs.size(), 2048u);
    // Each pixel row opens with its start address, low byte in register 0Ah and high byte in 0Bh;
    // its 30 image bytes then all go to 0Ch. A row therefore takes 32 pairs, and row y starts at
    // pair 32 * y.
    EXPECT_EQ(pairs[0], (Pair{0x0A, 0x00}));
    EXPECT_EQ(pairs[1], (Pair{0x0B, 0x00}));
    EXPECT_EQ(pairs[2], (Pair{0x0C, 0x80}));
    for (int i = 3; i < 32; ++i) EXPECT_EQ(pairs[i], (Pair{0x0C, 0x00})) << i;
    EXPECT_EQ(pairs[32], (Pair{0x0A, 0x1E}));   // second pixel row at address 30
    EXPECT_EQ(pairs[33], (Pair{0x0B, 0x00}));
    // pixel row 9 begins at address 270
    EXPECT_EQ(pairs[9 * 32], (Pair{0x0A, 0x0E}));
    // 270 is 10Eh: 0Eh in the low register, 01h in the high one.
    EXPECT_EQ(pairs[9 * 32 + 1], (Pair{0x0B, 0x01}));
    int data = 0;
    for (const Pair& p : pairs)
        if (p.reg == 0x0C) ++data;
    EXPECT_EQ(data, 1920);
}

TEST(LcdRefresh, WholeSequence) {
    test_reset_platform();
    for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 73 + 5);
    std::vector<Pair> want = plain_refresh_pairs();
    std::vector<Pair> got = refresh_pairs();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].reg, want[i].reg) << "pair " << i;
        EXPECT_EQ(got[i].value, want[i].value) << "pair " << i;
    }
    // The last pixel row starts at 1890 = 762h.
    EXPECT_EQ(got[63 * 32], (Pair{0x0A, 0x62}));
    EXPECT_EQ(got[63 * 32 + 1], (Pair{0x0B, 0x07}));
}

TEST(LcdRefresh, BitsAreReversed) {
    test_reset_platform();
    memset(FrameBuffer, 0, frame_bytes);
    const uint8_t in[] = {0x01, 0x80, 0x12, 0xF0, 0xA5, 0xFF, 0x00, 0x3C, 0x0E};
    const uint8_t out[] = {0x80, 0x01, 0x48, 0x0F, 0xA5, 0xFF, 0x00, 0x3C, 0x70};
    // Byte 1900 is byte 10 of pixel row 63, which starts at 1890.
    memcpy(FrameBuffer + 1900, in, sizeof in);
    std::vector<Pair> pairs = refresh_pairs();
    ASSERT_EQ(pairs.size(), 2048u);
    // Skips 63 whole rows of 32 pairs, the 2 address pairs of the last row and the 10 data pairs
    // before the first test byte.
    for (size_t i = 0; i < sizeof in; ++i)
        EXPECT_EQ(pairs[63 * 32 + 2 + 10 + i], (Pair{0x0C, out[i]})) << i;
}

// A refresh keeps the image it sent and reverses only what changed since:
// after any changes, refreshes seen or unseen and mode sets that blank the
// image behind its back, a refresh still sends exactly what a plain one
// would, and the controller shows the image.
TEST(LcdRefresh, WhatChangedSinceTheLastRefreshIsSentLikeTheRest) {
    test_reset_platform();
    std::mt19937 random(40);
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 600; ++step) {
        SCOPED_TRACE(step);
        switch (below(8)) {
        case 0:   // a few bytes anywhere, the last pixel row included
            for (int n = below(4); n >= 0; --n) FrameBuffer[below(frame_bytes)] = static_cast<uint8_t>(random());
            break;
        case 1:   // a cursor bar drawn or erased
            for (uint16_t y = 0; y < 9; ++y)
                set_pixel(static_cast<uint16_t>(below(240)), static_cast<uint16_t>(9 * below(7) + y),
                          static_cast<uint16_t>(below(2)));
            break;
        case 2:
            scroll_text_area(static_cast<int16_t>(below(2)));
            break;
        case 3:
            clear_text_row(static_cast<int16_t>(below(7)));
            break;
        case 4:   // the whole image new
            for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(random());
            break;
        case 5:   // the video memory and the LCD blanked without a refresh
            bios_set_video_mode(bios_get_video_mode());
            break;
        case 6: {   // a refresh nobody records: the controller shows the image
            lcd_refresh();
            const uint8_t* shown = lcd_memory();
            for (int i = 0; i < frame_bytes; ++i) ASSERT_EQ(shown[i], mirrored(FrameBuffer[i])) << i;
            break;
        }
        default: {
            const std::vector<Pair> want = plain_refresh_pairs();
            const std::vector<Pair> got = refresh_pairs();
            ASSERT_TRUE(got == want);
            break;
        }
        }
    }
}
