// Opening the font: the drives searched, the glyphs loaded, the failures.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "display/font.h"
#include "glyph_cells.h"
#include "platform/linux/test_hooks.h"

namespace fs = std::filesystem;

namespace {

// Gives each test an empty machine root of its own. RamFont and FontFile are globals shared with
// other tests, so SetUp saves them and TearDown puts them back.
class OpenFont : public ::testing::Test {
protected:
    void SetUp() override {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's.
        char templ[] = "/tmp/mibr-font-XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        root_ = templ;
        test_set_machine_root(root_.c_str());
        test_reset_platform();
        saved_ram_ = RamFont;
        saved_file_ = FontFile;
        // Null, so that the close_font in TearDown cannot close the saved file when a test opened
        // no font in this process.
        FontFile = nullptr;
    }
    void TearDown() override {
        // Must come before FontFile is restored, or it would close the saved file instead of the
        // test's own.
        close_font();
        RamFont = saved_ram_;
        FontFile = saved_file_;
        test_set_machine_root(nullptr);
        fs::remove_all(root_);
    }

    // Writes a font of `bytes` bytes on a drive; byte i is i mixed with the
    // drive letter, so that the drive it came from can be told.
    std::vector<uint8_t> install(char drive, size_t bytes, const char* name = "elisa100.fnt") {
        // Byte 0 is 99 from drive c, 97 from a and 100 from d. The i * 7 part is the same on each
        // drive, so two drives' fonts differ at every byte.
        std::vector<uint8_t> data(bytes);
        for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<uint8_t>(i * 7 + drive);
        fs::create_directories(root_ + "/" + drive + "/font");
        std::ofstream(root_ + "/" + drive + "/font/" + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(bytes));
        return data;
    }

    std::string root_;
    uint8_t* saved_ram_ = nullptr;
    FILE* saved_file_ = nullptr;
};

// 6878 glyphs of 8 bytes; the first 3489 of them, 27912 bytes, go into RamFont.
constexpr size_t full_font = 55024;

// What a child that ran open_font with standard output sent to out_path
// printed there.
std::string output_of_failed_open(const std::string& out_path) {
    // A file that cannot be opened reads as an empty string, which then fails the caller's
    // comparison.
    std::ifstream in(out_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(OpenFont, LoadsTheFirst3489GlyphsFromDriveC) {
    std::vector<uint8_t> data = install('c', full_font);
    EXPECT_EQ(open_font(), 3489);
    ASSERT_NE(RamFont, nullptr);
    ASSERT_NE(FontFile, nullptr);
    EXPECT_EQ(memcmp(RamFont, data.data(), ram_font_bytes), 0);
}

TEST_F(OpenFont, DrivesAreSearchedInTheOrderCAD) {
    struct Case { const char* drives; char wanted; };
    const Case cases[] = {{"cad", 'c'}, {"ad", 'a'}, {"d", 'd'}, {"cd", 'c'}, {"da", 'a'}};
    for (const Case& c : cases) {
        // Every case reuses the same root, so the drives of the case before must go first. "da"
        // installs d before a, which shows that the order of creation does not count.
        fs::remove_all(root_);
        fs::create_directories(root_);
        std::vector<uint8_t> wanted;
        for (const char* d = c.drives; *d; ++d) {
            std::vector<uint8_t> data = install(*d, full_font);
            if (*d == c.wanted) wanted = data;
        }
        test_reset_platform();
        EXPECT_EQ(open_font(), 3489) << c.drives;
        ASSERT_NE(RamFont, nullptr);
        EXPECT_EQ(memcmp(RamFont, wanted.data(), ram_font_bytes), 0) << c.drives;
        close_font();
    }
}

// RamFont ends at glyph 3488, so glyph 6877, the font's last, can only come from FontFile, while
// glyph 524 is within RamFont.
TEST_F(OpenFont, FontFileServesLevel2Kanji) {
    std::vector<uint8_t> font = glyph_cells::font_bytes(6878);
    fs::create_directories(root_ + "/c/font");
    std::ofstream(root_ + "/c/font/elisa100.fnt", std::ios::binary)
        .write(reinterpret_cast<const char*>(font.data()), static_cast<std::streamsize>(font.size()));
    open_font();
    memset(FrameBuffer, 0, frame_bytes);
    draw_glyph(0x7425, 3, 0);
    draw_glyph(0x3021, 12, 0);
    EXPECT_EQ(glyph_cells::glyph_at(3, 0), 6877);
    EXPECT_EQ(glyph_cells::glyph_at(12, 0), 524);
}

TEST_F(OpenFont, AShortFileLeavesTheRestOfRamFontBlank) {
    // A freed block of the same size, full of ink, for the allocator to hand
    // out again.
    void* dirty = malloc(ram_font_bytes);
    memset(dirty, 0xFF, ram_font_bytes);
    free(dirty);
    std::vector<uint8_t> data = install('c', 100);
    // 100 / 8 gives 12 whole glyphs, 96 bytes. The four bytes left over are not loaded either:
    // byte 96 of the file is 3, yet RamFont must be zero from there on.
    EXPECT_EQ(open_font(), 12);
    ASSERT_NE(RamFont, nullptr);
    EXPECT_EQ(memcmp(RamFont, data.data(), 96), 0);
    int nonzero = 0;
    for (int i = 96; i < ram_font_bytes; ++i) nonzero += RamFont[i] != 0;
    EXPECT_EQ(nonzero, 0);
}

TEST_F(OpenFont, CloseFontClosesTheFile) {
    install('c', full_font);
    open_font();
    ASSERT_NE(FontFile, nullptr);
    close_font();
    EXPECT_EQ(FontFile, nullptr);
    close_font();   // twice is harmless
}

using OpenFontDeathTest = OpenFont;

// Both files are near misses: the right name on the wrong drive, and the right drive with the
// wrong name.
TEST_F(OpenFontDeathTest, NoFontOnAnyDrive) {
    install('b', full_font);   // not a drive that is searched
    install('c', full_font, "elisa_s.fnt");
    std::string out = root_ + "/stdout.txt";
    // The block runs in a child process, so redirecting stdout there leaves the test's own alone.
    // EXPECT_EXIT matches only stderr, hence the file. Codes 99 and 98 tell a failed freopen and
    // an open_font that returned from the expected exit.
    EXPECT_EXIT(
        {
            if (!freopen(out.c_str(), "w", stdout)) _exit(99);
            open_font();
            _exit(98);
        },
        ::testing::ExitedWithCode(255), "");
    EXPECT_EQ(output_of_failed_open(out), "ERROR --- cannot open ELISA100.FNT !!\n");
}

TEST_F(OpenFontDeathTest, NoMemoryForRamFont) {
    install('c', full_font);
    std::string out = root_ + "/stdout.txt";
    // 27911 is one byte less than the 3489 * 8 = 27912 that RamFont takes. The variable is set in
    // the child only, so later tests do not inherit it.
    EXPECT_EXIT(
        {
            if (!freopen(out.c_str(), "w", stdout)) _exit(99);
            setenv("MIBR_MEMORY", "27911", 1);
            test_reset_platform();
            open_font();
            _exit(98);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(output_of_failed_open(out), "ERROR --- cannnot allocate RAMFONT \n");
}
