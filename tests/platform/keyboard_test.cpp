// The keyboard services as unit tests see them: keys queued by the test,
// flush, trace lines, and what an empty queue does.
#include "platform_fixture.h"

#include "platform/frontend.h"
#include "platform/machine/key_queue.h"
#include "platform/platform.h"
#include "platform/screen/host_line.h"

namespace {

using Keyboard = PlatformFolder;

TEST_F(Keyboard, ReadsQueuedKeysInOrder) {
    test_queue_keys({0x3B00, 0x1E61, 0x1C0D});
    EXPECT_EQ(test_keys_left(), 3u);
    EXPECT_EQ(bios_read_key(), 0x3B00);
    EXPECT_EQ(dos_read_char(), 0x61);  // the ASCII byte alone
    EXPECT_EQ(bios_read_key(), 0x1C0D);
    EXPECT_EQ(test_keys_left(), 0u);
    EXPECT_EQ(test_missing_key_reads(), 0u);
}

TEST_F(Keyboard, FlushDropsEveryKeyTypedAhead) {
    test_queue_keys({0x1579, 0x3062, 0x2E63});
    EXPECT_EQ(dos_read_char(), 'y');
    dos_flush_keyboard();
    EXPECT_EQ(test_keys_left(), 0u);
}

TEST_F(Keyboard, TracesKeysCharsAndFlushes) {
    std::string trace = work() + "/trace";
    setenv("MIBR_TRACE", trace.c_str(), 1);
    test_read_trace_variable();
    test_queue_keys({0x3D00, 0x011B, 0x1579, 0x3062});
    bios_read_key();
    dos_read_char();
    dos_read_char();
    dos_flush_keyboard();
    dos_flush_keyboard();
    unsetenv("MIBR_TRACE");
    test_read_trace_variable();
    EXPECT_EQ(get(trace), "key 3D 00\nchar 1B\nchar 79\nflush 1\nflush 0\n");
}

TEST_F(Keyboard, AnEmptyQueueGivesZeroAndIsCounted) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(bios_read_key(), 0);
    EXPECT_EQ(dos_read_char(), 0);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(test_missing_key_reads(), 2u);
    EXPECT_NE(err.find("bios_read_key: no key queued for the test"), std::string::npos) << err;
    EXPECT_NE(err.find("dos_read_char: no key queued for the test"), std::string::npos) << err;
    test_reset_platform();
    EXPECT_EQ(test_missing_key_reads(), 0u);
}

TEST_F(Keyboard, AReadLoopOnAnEmptyQueueEndsTheTestProgram) {
    ChildEnd end = in_child([] {
        for (;;) bios_read_key();
    });
    EXPECT_FALSE(end.exited);
    EXPECT_EQ(end.signal, SIGABRT);
    EXPECT_NE(end.err.find("giving up"), std::string::npos);
}

}  // namespace

namespace {

// A paste as the keyboard types it: kana off while its keys are read, back
// before the user's next key, and never the answer to a question.
struct PasteKeyboard : PlatformFolder {
    uint16_t kana_mode = 1;
    uint16_t composition_open = 0;
    void SetUp() override {
        PlatformFolder::SetUp();
        EditorStateSeen state = {};
        state.kana_mode = &kana_mode;
        state.composition_open = &composition_open;
        see_editor_state(state);
        // No message left from another test.
        host_message_shown();
        host_key_typed();
    }
    void TearDown() override {
        see_editor_state(EditorStateSeen{});
        test_clear_keys();
        keyboard_set_room(key_queue_room);
        PlatformFolder::TearDown();
    }
};

TEST_F(PasteKeyboard, KanaIsOffForThePastedKeysOnly) {
    keyboard_paste("ka", 2);
    test_queue_keys({0x1E61});  // the user's own a
    EXPECT_EQ(bios_read_key() & 0xFF, 'k');
    EXPECT_EQ(kana_mode, 0);
    EXPECT_EQ(bios_read_key() & 0xFF, 'a');
    EXPECT_EQ(kana_mode, 0);
    EXPECT_EQ(bios_read_key(), 0x1E61);
    EXPECT_EQ(kana_mode, 1);
    EXPECT_EQ(test_missing_key_reads(), 0u);
}

TEST_F(PasteKeyboard, AnOpenCompositionIsEndedFirst) {
    composition_open = 1;
    keyboard_paste("x", 1);
    EXPECT_EQ(bios_read_key(), 0x1C0D);  // Enter
    composition_open = 0;
    EXPECT_EQ(bios_read_key() & 0xFF, 'x');
}

TEST_F(PasteKeyboard, AQuestionDropsTheRestAndCountsIt) {
    keyboard_paste("abc", 3);
    EXPECT_EQ(bios_read_key() & 0xFF, 'a');
    test_queue_keys({0x1579});  // the user's y after the pasted b, c
    EXPECT_EQ(dos_read_char(), 'y');
    // The question is the limit's: the a just read was refused too.
    EXPECT_EQ(host_current_message(), "Paste stopped: 3 characters left out");
    EXPECT_EQ(kana_mode, 1);
}

TEST_F(PasteKeyboard, WhatTheRoomCannotTakeIsCounted) {
    keyboard_set_room(4);
    keyboard_paste("abcdef", 6);
    EXPECT_EQ(test_keys_left(), 4u);
    EXPECT_EQ(host_current_message(), "Paste stopped: 2 characters left out");
    EXPECT_TRUE(keyboard_room(0));
    EXPECT_FALSE(keyboard_room(1));
}

}  // namespace
