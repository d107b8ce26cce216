// DOS paths on the host: drives, folders, case-blind names, the read-only
// attribute and directories.
#include "platform_fixture.h"

#include "platform/platform.h"

#include <cerrno>

namespace {

using DosFiles = PlatformFolder;

// Reads from the current position to the end in pieces of up to 256 bytes and leaves f open for
// the caller to close. f must not be null. A read error ends the loop just as the end of the file
// does, so it shows up as content that is too short.
std::string read_all(FILE* f) {
    std::string s;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    return s;
}

// Folders c and d under root() stand for the drives, and a path without a drive letter starts from
// work(). Each file has its own content, so a path that lands on the wrong file fails too.
TEST_F(DosFiles, PathsMapToDrivesAndTheCurrentFolder) {
    put(root() + "/c/font/elisa100.fnt", "C-font");
    put(root() + "/d/dic/jisyo.idx", "D-index");
    put(work() + "/MEMO.TXT", "memo");
    put(work() + "/docs/note.txt", "note");
    struct Case {
        const char* dos_path;
        const char* content;
    } cases[] = {
        {"c:\\font\\elisa100.fnt", "C-font"},
        {"C:\\FONT\\ELISA100.FNT", "C-font"},  // drive letter and names in any case
        {"c:/font/Elisa100.fnt", "C-font"},    // DOS takes slashes too
        {"d:\\dic\\jisyo.idx", "D-index"},
        {"MEMO.TXT", "memo"},
        {"memo.txt", "memo"},
        {"docs\\NOTE.TXT", "note"},
        {"DOCS\\note.txt", "note"},
    };
    for (const Case& c : cases) {
        FILE* f = dos_open(c.dos_path, "rb");
        ASSERT_NE(f, nullptr) << c.dos_path;
        EXPECT_EQ(read_all(f), c.content) << c.dos_path;
        std::fclose(f);
    }
    // The font was put on c: alone, so a: must not find it there.
    EXPECT_EQ(dos_open("a:\\font\\elisa100.fnt", "rb"), nullptr);
    EXPECT_EQ(dos_open("c:\\font\\missing.fnt", "rb"), nullptr);
}

// This needs a host file system that tells case apart. Otherwise the second put would write over
// the first and leave one file.
TEST_F(DosFiles, AnExactMatchWinsOverOneInAnotherCase) {
    put(work() + "/memo.txt", "lower");
    put(work() + "/MEMO.TXT", "upper");
    FILE* f = dos_open("MEMO.TXT", "rb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "upper");
    std::fclose(f);
}

TEST_F(DosFiles, CreatedFilesTakeTheNameAsTyped) {
    std::filesystem::create_directories(work() + "/Docs");
    // The folder is found as Docs although typed DOCS, while the last part, which matches nothing
    // yet, keeps its typed spelling New.Txt.
    FILE* f = dos_open("DOCS\\New.Txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("x", f);
    std::fclose(f);
    EXPECT_EQ(get(work() + "/Docs/New.Txt"), "x");
    // Writing again by another case updates the same file.
    f = dos_open("docs\\NEW.TXT", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("y", f);
    std::fclose(f);
    EXPECT_EQ(get(work() + "/Docs/New.Txt"), "y");
    EXPECT_FALSE(exists(work() + "/Docs/NEW.TXT"));
}

TEST_F(DosFiles, AttributesTellFilesFoldersAndReadOnly) {
    put(work() + "/plain.txt", "p");
    put(work() + "/locked.txt", "l");
    chmod((work() + "/locked.txt").c_str(), 0444);
    std::filesystem::create_directories(work() + "/folder");
    // A start value that no check expects, so a call that returns 0 without storing anything fails
    // the next line.
    uint16_t a = 0xFFFF;
    ASSERT_EQ(dos_get_attributes("PLAIN.TXT", &a), 0);
    EXPECT_EQ(a, 0);
    ASSERT_EQ(dos_get_attributes("locked.txt", &a), 0);
    EXPECT_EQ(a, dos_attr_read_only);
    ASSERT_EQ(dos_get_attributes("Folder", &a), 0);
    // Only the directory bit is compared, which leaves other bits free. The two files above are
    // compared by their whole value.
    EXPECT_EQ(a & dos_attr_directory, dos_attr_directory);
    ASSERT_EQ(dos_get_attributes("c:", &a), 0);
    EXPECT_EQ(a & dos_attr_directory, dos_attr_directory);
    EXPECT_EQ(dos_get_attributes("nothing.txt", &a), -1);
}

// Runs as root in the usual test setting: the refusals must not rest on the
// host's permission check.
TEST_F(DosFiles, ReadOnlyFilesCannotBeWrittenOrDeleted) {
    put(work() + "/locked.txt", "keep me");
    chmod((work() + "/locked.txt").c_str(), 0444);
    // Every mode here can write, the r+ forms included. The content check below also catches a w
    // mode that empties the file before it is refused.
    for (const char* mode : {"wb", "w", "ab", "rb+", "r+", "wb+", "a+"}) {
        EXPECT_EQ(dos_open("LOCKED.TXT", mode), nullptr) << mode;
    }
    EXPECT_EQ(dos_delete("locked.txt"), -1);
    EXPECT_EQ(get(work() + "/locked.txt"), "keep me");
    FILE* f = dos_open("locked.txt", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(DosFiles, AFileWithAnyWriteBitIsWritable) {
    put(work() + "/group.txt", "g");
    // 0464 gives write permission to the group alone, so a file is read-only only when all three
    // write bits are clear, as with 0444 above.
    chmod((work() + "/group.txt").c_str(), 0464);
    FILE* f = dos_open("group.txt", "rb+");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
}

TEST_F(DosFiles, DirectoriesAreNoFiles) {
    std::filesystem::create_directories(work() + "/folder");
    // On Linux, fopen opens a directory for reading without complaint and only the later read
    // fails, so the refusal has to come from dos_open.
    EXPECT_EQ(dos_open("folder", "r"), nullptr);
    EXPECT_EQ(dos_open("FOLDER", "rb"), nullptr);
    EXPECT_EQ(dos_open("folder", "wb"), nullptr);
    EXPECT_EQ(dos_delete("folder"), -1);
    EXPECT_TRUE(exists(work() + "/folder"));
}

// A FIFO or a device would make the open wait, or act on the device: each
// is refused at once, in every mode, and still exists as a name.
TEST_F(DosFiles, FifosAndDevicesAreNoFiles) {
    ASSERT_EQ(mkfifo((work() + "/pipe.txt").c_str(), 0666), 0);
    // The link is a plain name in the folder, so the refusal must go by what it points to.
    ASSERT_EQ(symlink("/dev/zero", (work() + "/zero.txt").c_str()), 0);
    for (const char* name : {"pipe.txt", "PIPE.TXT", "zero.txt"})
        for (const char* mode : {"r", "rb", "rb+", "wb", "ab"}) {
            // Cleared on each pass, so an ENXIO left by the previous one cannot satisfy the check.
            errno = 0;
            EXPECT_EQ(dos_open(name, mode), nullptr) << name << " " << mode;
            EXPECT_EQ(errno, ENXIO) << name << " " << mode;
        }
    // The attribute pointer may be null when only the existence of the name is asked for.
    EXPECT_EQ(dos_get_attributes("pipe.txt", nullptr), 0);
}

TEST_F(DosFiles, DeleteFindsTheNameInAnyCase) {
    put(work() + "/Memo.Txt", "m");
    EXPECT_EQ(dos_delete("MEMO.TXT"), 0);
    EXPECT_FALSE(exists(work() + "/Memo.Txt"));
    EXPECT_EQ(dos_delete("MEMO.TXT"), -1);
}

TEST_F(DosFiles, OpenModesReadWriteAndUpdate) {
    // Shortening dic\.. as text would give c:\new.bin and create it. The missing folder must make
    // the open fail instead.
    FILE* f = dos_open("c:\\dic\\..\\new.bin", "wb");
    EXPECT_EQ(f, nullptr);  // no folder dic on c:
    f = dos_open("c:\\new.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abcdef", f);
    std::fclose(f);
    f = dos_open("c:\\NEW.BIN", "rb+");
    ASSERT_NE(f, nullptr);
    // rb+ keeps the content, so two bytes written at offset 2 turn abcdef into abXYef.
    std::fseek(f, 2, SEEK_SET);
    std::fputs("XY", f);
    std::fclose(f);
    EXPECT_EQ(get(root() + "/c/new.bin"), "abXYef");
    // Opening with wb and closing at once is enough to empty the file.
    f = dos_open("c:\\new.bin", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(get(root() + "/c/new.bin"), "");
}

TEST(MachineRoot, ComesFromTheEnvironment) {
    // Without the test override the platform reads MIBR_ROOT, then
    // XDG_DATA_HOME, then HOME.
    char tmpl[] = "/tmp/mibr-roots-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so tmpl must be a writable array.
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string base = tmpl;
    // MIBR_ROOT is the root itself, while mibr is added below XDG_DATA_HOME and .local/share/mibr
    // below HOME.
    for (const char* d : {"/m/c", "/x/mibr/c", "/h/.local/share/mibr/c"})
        std::filesystem::create_directories(base + d);
    std::ofstream(base + "/m/c/which") << "mibr_root";
    std::ofstream(base + "/x/mibr/c/which") << "xdg";
    std::ofstream(base + "/h/.local/share/mibr/c/which") << "home";
    // Tells which root is in use by the word stored in its c folder. It opens the file anew on
    // each call, so a change of the environment must take effect at once.
    auto which = [] {
        FILE* f = dos_open("c:\\which", "rb");
        if (!f) return std::string("none");
        char buf[16] = {0};
        size_t n = std::fread(buf, 1, sizeof buf - 1, f);
        std::fclose(f);
        return std::string(buf, n);
    };
    const char* saved[3] = {std::getenv("MIBR_ROOT"), std::getenv("XDG_DATA_HOME"), std::getenv("HOME")};
    std::string keep[3];
    // setenv may invalidate the pointers getenv returned, so the values are copied first. After
    // that, saved only tells whether a variable was set.
    for (int i = 0; i < 3; ++i) keep[i] = saved[i] ? saved[i] : "";
    setenv("HOME", (base + "/h").c_str(), 1);
    setenv("XDG_DATA_HOME", (base + "/x").c_str(), 1);
    setenv("MIBR_ROOT", (base + "/m").c_str(), 1);
    EXPECT_EQ(which(), "mibr_root");
    unsetenv("MIBR_ROOT");
    EXPECT_EQ(which(), "xdg");
    // An empty value counts as unset, so the search moves on to HOME.
    setenv("XDG_DATA_HOME", "", 1);
    EXPECT_EQ(which(), "home");
    // A relative XDG_DATA_HOME is no base folder: ignored, even where it
    // would name one from the current folder.
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(base.c_str()), 0);
    // From base, x would lead to the folder that holds xdg, so that answer would show the relative
    // path was used.
    setenv("XDG_DATA_HOME", "x", 1);
    EXPECT_EQ(which(), "home");
    ASSERT_EQ(chdir(here), 0);
    const char* names[3] = {"MIBR_ROOT", "XDG_DATA_HOME", "HOME"};
    for (int i = 0; i < 3; ++i) {
        // A variable that was unset is removed again, not left set to an empty string.
        if (saved[i])
            setenv(names[i], keep[i].c_str(), 1);
        else
            unsetenv(names[i]);
    }
    std::filesystem::remove_all(base);
}

}  // namespace
