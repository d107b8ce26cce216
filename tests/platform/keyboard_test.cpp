// The keyboard services as unit tests see them: keys queued by the test,
// flush, trace lines, and what an empty queue does.
#include "platform_fixture.h"

#include "platform/platform.h"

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
    test_queue_keys({0x3D00, 0x011B, 0x1579, 0x3062});
    bios_read_key();
    dos_read_char();
    dos_read_char();
    dos_flush_keyboard();
    dos_flush_keyboard();
    unsetenv("MIBR_TRACE");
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
