// The emulated LCD controller behind ports 8011h and 8010h, and the video
// modes that blank it.
#include "platform_fixture.h"

#include "display/frame_buffer.h"
#include "platform/platform.h"
#include "platform/machine/lcd_controller.h"
#include "platform/screen/lcd_image.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/test_hooks.h"

#include <vector>

namespace {

using LcdController = PlatformFolder;

void select_and_write(uint8_t reg, uint8_t value) {
    port_write(0x8011, reg);
    port_write(0x8010, value);
}

void set_address(uint16_t a) {
    select_and_write(0x0A, a & 0xFF);
    select_and_write(0x0B, (a >> 8) & 7);
}

TEST_F(LcdController, DataGoesToTheAddressAndMovesItOn) {
    set_address(270);
    select_and_write(0x0C, 0x11);
    select_and_write(0x0C, 0x22);
    port_write(0x8010, 0x33);  // register 0Ch stays selected
    EXPECT_EQ(lcd_memory()[270], 0x11);
    EXPECT_EQ(lcd_memory()[271], 0x22);
    EXPECT_EQ(lcd_memory()[272], 0x33);
    EXPECT_EQ(lcd_memory()[269], 0);
    EXPECT_EQ(lcd_memory()[273], 0);
}

TEST_F(LcdController, TheAddressHasElevenBits) {
    set_address(0);
    select_and_write(0x0B, 0xFF);  // only the low three bits count
    select_and_write(0x0A, 0x7F);  // the low byte leaves the high bits
    select_and_write(0x0C, 0xAB);
    EXPECT_EQ(lcd_memory()[0x77F], 0xAB);
    select_and_write(0x0A, 0x00);
    select_and_write(0x0B, 0x01);
    select_and_write(0x0C, 0xCD);
    EXPECT_EQ(lcd_memory()[0x100], 0xCD);
}

TEST_F(LcdController, BitZeroIsTheLeftmostPixel) {
    set_address(1);
    select_and_write(0x0C, 0x01);
    set_address(1919);
    select_and_write(0x0C, 0x80);
    EXPECT_EQ(lcd_pixel(8, 0), 1);
    EXPECT_EQ(lcd_pixel(15, 0), 0);
    EXPECT_EQ(lcd_pixel(239, 63), 1);
    EXPECT_EQ(lcd_pixel(232, 63), 0);
    EXPECT_EQ(lcd_pixel(240, 0), 0);
    EXPECT_EQ(lcd_pixel(-1, 0), 0);
}

TEST_F(LcdController, WritesPastTheScreenAreDropped) {
    set_address(1919);
    select_and_write(0x0C, 0x01);
    select_and_write(0x0C, 0x02);  // address 1920: no display memory
    set_address(2047);
    select_and_write(0x0C, 0x03);
    select_and_write(0x0C, 0x04);  // wrapped round to address 0
    EXPECT_EQ(lcd_memory()[1919], 0x01);
    EXPECT_EQ(lcd_memory()[0], 0x04);
}

TEST_F(LcdController, RecordsPortWritesWithTheInterruptState) {
    test_record_ports(true);
    interrupts_disable();
    select_and_write(0x0A, 0x1E);
    interrupts_enable();
    port_write(0x8011, 0x0C);
    test_record_ports(false);
    port_write(0x8010, 0x55);
    const auto& w = test_port_writes();
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].port, 0x8011);
    EXPECT_EQ(w[0].value, 0x0A);
    EXPECT_TRUE(w[0].interrupts_off);
    EXPECT_EQ(w[1].port, 0x8010);
    EXPECT_EQ(w[1].value, 0x1E);
    EXPECT_TRUE(w[1].interrupts_off);
    EXPECT_FALSE(w[2].interrupts_off);
}

TEST_F(LcdController, TheLastByteOfTheScreenMakesAFrame) {
    std::string trace = work() + "/trace";
    setenv("MIBR_TRACE", trace.c_str(), 1);
    test_read_trace_variable();
    set_address(1918);
    select_and_write(0x0C, 1);
    select_and_write(0x0C, 2);  // 1919
    set_address(1919);
    select_and_write(0x0C, 3);
    bios_set_video_mode(5);
    unsetenv("MIBR_TRACE");
    test_read_trace_variable();
    EXPECT_EQ(get(trace), "frame\nframe\nmode 5\n");
}

TEST_F(LcdController, SettingAModeBlanksVideoMemoryAndLcd) {
    EXPECT_EQ(bios_get_video_mode(), 3);
    VideoMemory[0] = 0xFF;
    VideoMemory[1919] = 0xFF;
    set_address(100);
    select_and_write(0x0C, 0xFF);
    bios_set_video_mode(5);
    EXPECT_EQ(bios_get_video_mode(), 5);
    EXPECT_EQ(current_video_mode(), 5);
    EXPECT_EQ(VideoMemory[0], 0);
    EXPECT_EQ(VideoMemory[1919], 0);
    EXPECT_EQ(lcd_memory()[100], 0);
    bios_set_video_mode(3);
    EXPECT_EQ(bios_get_video_mode(), 3);
}

TEST_F(LcdController, WritesPlainPbm) {
    set_address(0);
    select_and_write(0x0C, 0x03);  // pixels 0 and 1
    std::string file = work() + "/lcd.pbm";
    ASSERT_TRUE(write_lcd_pbm(file.c_str()));
    std::string pbm = get(file);
    std::string head = "P1\n240 64\n110" + std::string(237, '0') + "\n";
    EXPECT_EQ(pbm.substr(0, head.size()), head);
    EXPECT_EQ(pbm.size(), 10u + 64 * 241);
    EXPECT_FALSE(write_lcd_pbm((work() + "/no/such/folder.pbm").c_str()));
}

// The frame's work waits for the next look at the controller: a key read
// that follows the last byte finds the frame traced before it.
TEST_F(LcdController, AFrameIsTracedBeforeTheKeyReadThatFollowsIt) {
    std::string trace = work() + "/trace";
    setenv("MIBR_TRACE", trace.c_str(), 1);
    test_read_trace_variable();
    set_address(1919);
    select_and_write(0x0C, 0x5A);
    test_queue_keys({0x1E61});
    bios_read_key();
    unsetenv("MIBR_TRACE");
    test_read_trace_variable();
    EXPECT_EQ(get(trace), "frame\nkey 1E 61\n");
}

// A frame is the writing of the last address, however the run of data
// writes around it began and ended.
TEST_F(LcdController, AFrameIsMadeByTheRunsThatWriteTheLastAddress) {
    struct Case {
        uint16_t start;
        int bytes;
        const char* trace;
    } cases[] = {
        {1900, 19, ""},           // ends on 1918
        {1900, 20, "frame\n"},    // ends on 1919
        {1900, 40, "frame\n"},    // runs on past the screen
        {1919, 1, "frame\n"},
        {2040, 20, ""},           // wraps round to address 11
        {0, 1920, "frame\n"},     // a whole screen
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        // A trace file of its own: the trace keeps the last one open.
        std::string trace = work() + "/runs" + std::to_string(n++);
        setenv("MIBR_TRACE", trace.c_str(), 1);
        test_read_trace_variable();
        set_address(c.start);
        for (int i = 0; i < c.bytes; ++i) select_and_write(0x0C, 0x11);
        lcd_memory();
        unsetenv("MIBR_TRACE");
        test_read_trace_variable();
        EXPECT_EQ(std::filesystem::exists(trace) ? get(trace) : std::string(), c.trace);
    }
}

// A run of pairs to one register against the same pairs one at a time:
// the same writes recorded, the same memory and address after it, and the
// frame's work done once, only for the runs that write the last address.
TEST_F(LcdController, ARunOfPairsIsThePairsOneAtATime) {
    struct Case {
        uint16_t start;
        uint8_t reg;
        int count;
        const char* trace;
    } cases[] = {
        {1890, 0x0C, 30, "frame\n"},   // the last pixel row
        {1860, 0x0C, 30, ""},
        {1900, 0x0C, 40, "frame\n"},   // on past the screen
        {2040, 0x0C, 20, ""},           // wraps round to address 12
        {1919, 0x0C, 1, "frame\n"},
        {0, 0x0C, 0, ""},
        {100, 0x0C, 3000, "frame\n"},  // round the whole memory and on
        {100, 0x0A, 3, ""},             // the last value stands
        {100, 0x0B, 2, ""},
    };
    std::vector<uint8_t> values(3000);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 37 + 1);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.count));
        struct Result {
            std::vector<PortWrite> writes;
            std::vector<uint8_t> memory;
            std::string trace;
        } result[2];
        for (int run = 0; run < 2; ++run) {
            lcd_reset();
            std::string trace = work() + "/pairs" + std::to_string(n++);
            setenv("MIBR_TRACE", trace.c_str(), 1);
            test_read_trace_variable();
            set_address(c.start);
            // Once as a run, recorded; once as the pairs one at a time.
            const bool as_run = run == 0;
            test_record_ports(as_run);
            if (as_run) {
                port_write_pairs(c.reg, values.data(), static_cast<uint16_t>(c.count));
            } else {
                for (int i = 0; i < c.count; ++i) {
                    interrupts_disable();
                    select_and_write(c.reg, values[i]);
                    interrupts_enable();
                }
            }
            test_record_ports(false);
            result[run].writes = test_port_writes();
            // The address reached: one more byte written lands there.
            select_and_write(0x0C, 0xEE);
            const uint8_t* m = lcd_memory();
            result[run].memory.assign(m, m + 2048);
            unsetenv("MIBR_TRACE");
            test_read_trace_variable();
            result[run].trace = std::filesystem::exists(trace) ? get(trace) : std::string();
        }
        ASSERT_EQ(result[0].writes.size(), static_cast<size_t>(2 * c.count));
        for (size_t i = 0; i < result[0].writes.size(); ++i) {
            const PortWrite& w = result[0].writes[i];
            EXPECT_EQ(w.port, i % 2 == 0 ? 0x8011 : 0x8010) << i;
            EXPECT_EQ(w.value, i % 2 == 0 ? c.reg : values[i / 2]) << i;
            EXPECT_TRUE(w.interrupts_off) << i;
        }
        EXPECT_TRUE(result[0].memory == result[1].memory);
        EXPECT_EQ(result[0].trace, c.trace);
        EXPECT_EQ(result[1].trace, c.trace);
    }
}

// The same run made while nothing is recorded, the hosts' bulk copy,
// against the recorded pairs: memory, address and frame alike.
TEST_F(LcdController, ARunUnrecordedEndsWhereThePairsEnd) {
    struct Case {
        uint16_t start;
        int count;
        bool due_first;   // a byte written at start first: runs on from there
    } cases[] = {{1890, 30, false}, {2040, 20, false}, {2047, 1, false}, {5, 2100, false},
                 {1919, 2, false}, {1919, 40, true}, {1919, 2000, true}, {100, 30, true}};
    std::vector<uint8_t> values(2100);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i * 11 + 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        std::vector<uint8_t> memory[2];
        int frames[2] = {0, 0};
        for (int run = 0; run < 2; ++run) {
            lcd_reset();
            std::string trace = work() + "/bulk" + std::to_string(c.start) + "-" + std::to_string(c.count) + "-" +
                                      std::to_string(run);
            setenv("MIBR_TRACE", trace.c_str(), 1);
            test_read_trace_variable();
            set_address(c.start);
            if (c.due_first) select_and_write(0x0C, 0x5A);   // at 1919: a frame due
            test_record_ports(run == 1);   // recorded: the pairs one at a time
            port_write_pairs(0x0C, values.data(), static_cast<uint16_t>(c.count));
            test_record_ports(false);
            EXPECT_FALSE(LcdPorts.interrupts_off);
            select_and_write(0x0C, 0xEE);
            const uint8_t* m = lcd_memory();
            memory[run].assign(m, m + 2048);
            unsetenv("MIBR_TRACE");
            test_read_trace_variable();
            const std::string t = std::filesystem::exists(trace) ? get(trace) : std::string();
            for (size_t at = t.find("frame"); at != std::string::npos; at = t.find("frame", at + 1)) ++frames[run];
        }
        EXPECT_TRUE(memory[0] == memory[1]);
        EXPECT_EQ(frames[0], frames[1]);
        EXPECT_LE(frames[0], 1);
    }
}

// A refresh's 64 runs of data complete one frame, whose work is done once,
// at the next look; a refresh with nobody looking between makes one more.
TEST_F(LcdController, ARefreshIsOneFrame) {
    std::string trace = work() + "/refreshes";
    setenv("MIBR_TRACE", trace.c_str(), 1);
    test_read_trace_variable();
    for (int i = 0; i < frame_bytes; ++i) FrameBuffer[i] = static_cast<uint8_t>(i * 7);
    lcd_refresh();
    lcd_memory();
    lcd_memory();
    lcd_refresh();
    lcd_refresh();
    lcd_memory();
    unsetenv("MIBR_TRACE");
    test_read_trace_variable();
    EXPECT_EQ(get(trace), "frame\nframe\nframe\n");
    for (int i = 0; i < frame_bytes; ++i) {
        uint8_t b = FrameBuffer[i], r = 0;
        for (int bit = 0; bit < 8; ++bit)
            if (b & (1 << bit)) r |= static_cast<uint8_t>(0x80 >> bit);
        ASSERT_EQ(lcd_memory()[i], r) << i;
    }
}

}  // namespace
