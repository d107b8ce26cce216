// The machine test and the memory limit of MIBR_MEMORY.
#include "platform_fixture.h"

#include "platform/platform.h"

namespace {

using MachineAndMemory = PlatformFolder;

TEST_F(MachineAndMemory, TheHostAnswersAsAPortfolio) {
    unsetenv("MIBR_MACHINE");
    // A segment other than 0 for vector 61h is how the host shows itself as a Portfolio. The
    // variable takes effect without a reset in between.
    EXPECT_NE(dos_get_vector_segment(0x61), 0);
    portfolio_bios_call(0x00);  // returns
    setenv("MIBR_MACHINE", "pc", 1);
    EXPECT_EQ(dos_get_vector_segment(0x61), 0);
    unsetenv("MIBR_MACHINE");
}

TEST_F(MachineAndMemory, MemoryGrantsStopAtTheLimit) {
    setenv("MIBR_MEMORY", "70000", 1);
    test_reset_platform();
    void* font = dos_allocate(27912);
    void* window = dos_allocate(26624);
    EXPECT_NE(font, nullptr);
    EXPECT_NE(window, nullptr);
    // 27912 + 26624 = 54536 bytes are granted so far. The refused request uses up nothing, so the
    // next one can take the remaining 15464 and reach the limit exactly.
    EXPECT_EQ(dos_allocate(16384), nullptr);  // 70920 bytes would be too many
    EXPECT_NE(dos_allocate(70000 - 27912 - 26624), nullptr);
    EXPECT_EQ(dos_allocate(1), nullptr);
    // Zero is a limit that grants nothing, unlike an unset variable, which lets a megabyte through
    // below.
    setenv("MIBR_MEMORY", "0", 1);
    test_reset_platform();
    EXPECT_EQ(dos_allocate(1), nullptr);
    unsetenv("MIBR_MEMORY");
    EXPECT_NE(dos_allocate(1 << 20), nullptr);
}

TEST_F(MachineAndMemory, BlocksStartZeroed) {
    unsigned char* p = static_cast<unsigned char*>(dos_allocate(4096));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 4096; ++i) ASSERT_EQ(p[i], 0);
}

}  // namespace
