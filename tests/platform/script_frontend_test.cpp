// The script front end in a run: keys typed on demand, groups typed ahead,
// snaps, the screen image at the end however the run ends, and the end of
// the script.
#include "platform_fixture.h"

#include <signal.h>

#include "platform/platform.h"
#include "platform/linux/linux_frontends.h"
#include "support/harness.h"

namespace {

// Runs the script front end in forked children and judges each run from what it leaves behind:
// exit status or signal, standard error, the trace and the screen images. The child calls start
// first, then makes platform calls; the parent reads the files from the shared work folder once
// the child has ended. The fork is needed because a used-up script ends the whole process, and it
// also keeps the environment changes out of the test program. The ScriptBinary tests go through
// Machine instead.
class ScriptRun : public PlatformFolder {
protected:
    // Starts the script front end on the given script, as main does.
    void start(const std::string& script) {
        put(work() + "/keys", script);
        setenv("MIBR_FRONTEND", "script", 1);
        setenv("MIBR_KEYS", (work() + "/keys").c_str(), 1);
        setenv("MIBR_TRACE", (work() + "/trace").c_str(), 1);
        // Must follow the setenv above, so that the new trace path is the one picked up.
        test_read_trace_variable();
        setenv("MIBR_SCREEN", (work() + "/screen.pbm").c_str(), 1);
        // No test here expects status 99, so a failed start is not mistaken for a script's end,
        // which gives 2.
        if (!start_frontend()) std::exit(99);
        guard_program_end();
    }
    std::vector<std::string> trace() const {
        // Stays empty when no trace file was made, since the first getline fails.
        std::vector<std::string> lines;
        std::ifstream f(work() + "/trace");
        for (std::string line; std::getline(f, line);) lines.push_back(line);
        return lines;
    }
};

// Sets the full address before each byte, so nothing depends on where an earlier write left it.
// Address 30 goes out as 1Eh, then 0.
void lcd_byte(uint16_t address, uint8_t value) {
    port_write(0x8011, 0x0A);
    port_write(0x8010, address & 0xFF);
    port_write(0x8011, 0x0B);
    port_write(0x8010, address >> 8);
    port_write(0x8011, 0x0C);
    port_write(0x8010, value);
}

TEST_F(ScriptRun, KeysComeOneAtATimeAndGroupsAllAtOnce) {
    ChildEnd end = in_child([this] {
        start("\"ab\" { \"cd\" } \"e\"");
        bios_read_key();
        dos_flush_keyboard();  // b is not typed yet: nothing to drop
        bios_read_key();
        bios_read_key();
        dos_flush_keyboard();  // d came with c
        dos_read_char();
        bios_read_key();  // the script is used up
        // Reached only if the read above returns; status 50 would then fail the test.
        std::exit(50);
    });
    EXPECT_TRUE(end.exited);
    EXPECT_EQ(end.status, 2);
    EXPECT_EQ(end.err, "key script ended\n");
    // Keys are scan code and character in hex, and flush gives the number of keys dropped. Reading
    // c brings d along, so the second flush drops one and the next character is e, 65h.
    EXPECT_EQ(trace(), (std::vector<std::string>{"key 1E 61", "flush 0", "key 30 62", "key 2E 63",
                                                 "flush 1", "char 65"}));
    EXPECT_TRUE(Screen::load(work() + "/screen.pbm").valid);  // written on the way out
}

TEST_F(ScriptRun, SnapsShowTheLcdWhenTheNextKeyIsAwaited) {
    ChildEnd end = in_child([this] {
        start("F1 snap:one.pbm F2 snap:two.pbm");
        bios_read_key();
        lcd_byte(0, 0x01);
        // Snap one is taken here, before F2 is delivered, so it holds the 01h just written but not
        // the later 02h.
        bios_read_key();
        lcd_byte(0, 0x02);
        bios_read_key();
    });
    EXPECT_EQ(end.status, 2);
    Screen one = Screen::load(work() + "/one.pbm");
    Screen two = Screen::load(work() + "/two.pbm");
    Screen last = Screen::load(work() + "/screen.pbm");
    ASSERT_TRUE(one.valid && two.valid && last.valid);
    EXPECT_EQ(one.pixel(0, 0), 1);
    EXPECT_EQ(one.pixel(1, 0), 0);
    EXPECT_EQ(two.pixel(0, 0), 0);
    EXPECT_EQ(two.pixel(1, 0), 1);
    EXPECT_EQ(last.pixel(1, 0), 1);
}

TEST_F(ScriptRun, TheEndImageIsTheLastOneShownInGraphicsMode) {
    ChildEnd end = in_child([this] {
        start("");
        bios_set_video_mode(5);
        // At 30 bytes a row, address 30 begins row 1, and bit 7 is the rightmost of its eight
        // pixels.
        lcd_byte(30, 0x80);  // pixel (7, 1)
        bios_set_video_mode(3);
    });
    EXPECT_EQ(end.status, 0);
    Screen s = Screen::load(work() + "/screen.pbm");
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pixel(7, 1), 1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"mode 5", "mode 3"}));
}

TEST_F(ScriptRun, AModeSetInGraphicsModeBlanksTheEndImage) {
    ChildEnd end = in_child([this] {
        start("");
        bios_set_video_mode(5);
        lcd_byte(30, 0x80);
        bios_set_video_mode(5);
        // An exit status keeps only the low eight bits, so -1 arrives as 255.
        dos_exit(-1);
    });
    EXPECT_EQ(end.status, 255);
    Screen s = Screen::load(work() + "/screen.pbm");
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pixel(7, 1), 0);
}

TEST_F(ScriptRun, AFatalSignalStillWritesTheScreen) {
    ChildEnd end = in_child([this] {
        start("");
        lcd_byte(0, 0x01);
        raise(SIGTERM);
        std::exit(50);
    });
    EXPECT_FALSE(end.exited);
    // The image must not cost the signal its effect: the parent still sees a death by SIGTERM.
    EXPECT_EQ(end.signal, SIGTERM);
    Screen s = Screen::load(work() + "/screen.pbm");
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pixel(0, 0), 1);
}

TEST_F(ScriptRun, AFaultStillWritesTheScreen) {
    ChildEnd end = in_child([this] {
        start("");
        lcd_byte(0, 0x01);
        // Volatile keeps the compiler from reasoning about the constant address and dropping the
        // store.
        volatile uintptr_t unmapped = 16;  // no page there
        *reinterpret_cast<volatile int*>(unmapped) = 1;
        std::exit(0);
    });
    // Ended by the signal, or by a sanitizer's report of it.
    EXPECT_FALSE(end.exited && end.status == 0);
    EXPECT_TRUE(end.exited || end.signal == SIGSEGV) << end.signal;
    Screen s = Screen::load(work() + "/screen.pbm");
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.pixel(0, 0), 1);
}

TEST_F(ScriptRun, TheFrontEndMustBeKnownAndHaveAScript) {
    ChildEnd end = in_child([] {
        setenv("MIBR_FRONTEND", "bogus", 1);
        std::exit(start_frontend() ? 0 : 2);
    });
    EXPECT_EQ(end.status, 2);
    EXPECT_NE(end.err.find("MIBR_FRONTEND=bogus"), std::string::npos) << end.err;
    end = in_child([] {
        setenv("MIBR_FRONTEND", "script", 1);
        // The variable may be inherited from the environment the tests run in.
        unsetenv("MIBR_KEYS");
        std::exit(start_frontend() ? 0 : 2);
    });
    EXPECT_EQ(end.status, 2);
    EXPECT_NE(end.err.find("MIBR_KEYS names no key script"), std::string::npos) << end.err;
}

// Through the real binary: the script is checked before the editor starts.
TEST(ScriptBinary, AMalformedScriptEndsTheRunAtStart) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"abc\nF3");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("line 1: a string without its closing quote"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(r.trace.empty());
}

TEST(ScriptBinary, AUsedUpScriptEndsWithStatusTwo) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, "# no keys at all\n");
    EXPECT_EQ(r.status, 2);
    // A malformed script also ends with 2; the message tells the two apart.
    EXPECT_EQ(r.err, "key script ended\n");
    EXPECT_TRUE(r.screen.valid);
}

}  // namespace
