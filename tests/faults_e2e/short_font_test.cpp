// Font files shorter than the editor expects: shorter than the glyphs kept
// in memory, and shorter than the level-2 kanji read from the file on
// demand.  The editor runs, draws the glyphs the file has, leaves the cells
// of the others blank (never another character's glyph), and the document
// is moved through and saved as it was.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

constexpr size_t ram_font_bytes = 27912;   // glyphs 0-3488

struct Char {
    unsigned jis;
    int glyph;   // its place in the font file; -1 for a code with no glyph
};

// Row 0 of the document: non-kanji, level-1 kanji, three level-2 kanji
// (the first two side by side, so that a cell showing the glyph fetched
// before it would be seen), the last drawable glyph, and 7426h, which has
// none.
const std::vector<Char> row0 = {
    {0x2341, 157},    // Ａ (drawn for the byte A)
    {0x2422, 210},    // あ
    {0x2522, 293},    // ア
    {0x3441, 932},    // 漢
    {0x3021, 524},    // 亜
    {0x5021, 3489},   // 弌, the first level-2 kanji
    {0x5022, 3490},   // 丐
    {0x7425, 6877},   // 凜, the last glyph drawn
    {0x7426, -1},     // 熙: past the last glyph drawn
    {0x2279, 145},    // ¶, the line-end mark
};

std::string document() {
    std::string doc = "A";
    for (size_t k = 1; k + 1 < row0.size(); ++k) doc += jis_sjis(row0[k].jis);
    doc += "\r\n";
    // More lines with level-2 kanji, so that moving scrolls and redraws them.
    for (int line = 0; line < 8; ++line) {
        for (int k = 0; k < 12; ++k) doc += jis_sjis(0x5021 + line * 3 + k);
        doc += "\r\n";
    }
    return doc + jis_sjis(0x5021) + "end";
}

// What cell k of row 0 shows with a font file of `bytes` bytes: a glyph is
// drawn when the file holds all 8 of its bytes.
std::vector<int> expected_row0(size_t bytes) {
    std::vector<int> out;
    for (const Char& c : row0)
        out.push_back(c.glyph >= 0 && (static_cast<size_t>(c.glyph) + 1) * 8 <= bytes ? static_cast<int>(c.jis) : 0);
    return out;
}

const std::string moves =
    "Right Right Right Right Right Right Right Right Right Right Down Down Down Down Down Down Down "
    "End Home PgDn PgUp Ctrl+E Left Left Up Up Ctrl+T PgDn Ctrl+E Ctrl+T Down Up Left Right ";

TEST(ShortFont, RunsDrawsWhatItCanAndSavesTheDocument) {
    struct Case {
        const char* what;
        size_t bytes;
    };
    const std::vector<Case> cases = {
        {"an empty font file", 0},
        {"250 glyphs and part of the next", 250 * 8 + 3},
        {"the glyphs kept in memory only", ram_font_bytes},
        {"part of the first level-2 kanji", ram_font_bytes + 5},
        {"the first level-2 kanji and part of the next", ram_font_bytes + 8 + 4},
        {"all but the last byte", 55024 - 1},
        {"the whole font", 55024},
    };
    const std::string doc = document();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("c:\\font\\elisa100.fnt", test_font_bytes().substr(0, c.bytes));
        m.write("MEMO.TXT", doc);
        const std::string snap_loaded = m.root() + "/loaded.pbm";
        const std::string snap_moved = m.root() + "/moved.pbm";
        const std::string snap_help = m.root() + "/help.pbm";
        RunResult r = m.run({"MEMO.TXT"}, "snap:" + snap_loaded + " " + moves + "snap:" + snap_moved +
                                              " F1 snap:" + snap_help + " Esc F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.out, "");
        Screen loaded = Screen::load(snap_loaded), moved = Screen::load(snap_moved);
        ASSERT_TRUE(loaded.valid && moved.valid) << r.describe();
        const std::vector<int> want = expected_row0(c.bytes);
        EXPECT_EQ(cells(loaded, 0, static_cast<int>(want.size())), want) << loaded.text();
        // Back at the start after the moves: the same row, one cursor bar.
        EXPECT_EQ(cells(moved, 0, static_cast<int>(want.size())), want) << moved.text();
        EXPECT_EQ(cursor_bars(moved), 1) << moved.text();
        EXPECT_TRUE(moved.cursor_at(0, 1)) << moved.text();
        EXPECT_TRUE(Screen::load(snap_help).valid);
        EXPECT_EQ(m.read("MEMO.TXT"), doc);
    }
}

// The font file is a folder: no font can be read from it, so it is missing.
TEST(ShortFont, FolderInsteadOfAFontIsMissing) {
    Machine m;
    m.remove("c:\\font\\elisa100.fnt");
    std::filesystem::create_directories(m.host("c:\\font") + "/elisa100.fnt");
    RunResult r = m.run({"MEMO.TXT"}, "F3");
    EXPECT_EQ(r.out, "ERROR --- cannot open ELISA100.FNT !!\n");
    EXPECT_EQ(r.status, 255);
}

}  // namespace

namespace {

// The font file is cut short while the editor has it open: the level-2
// kanji it no longer holds are left blank when drawn again, the rest is
// drawn from memory as before.
TEST(ShortFont, FontCutShortWhileOpen) {
    Machine m;
    const std::string doc = document();
    m.write("MEMO.TXT", doc);
    SnapGate gate(m.root() + "/opened.fifo", [&] {
        std::filesystem::resize_file(m.host("c:\\font\\elisa100.fnt"), ram_font_bytes);
    });
    ASSERT_TRUE(gate.ready());
    const std::string redrawn = m.root() + "/redrawn.pbm";
    RunResult r = m.run({"MEMO.TXT"}, gate.token() + "PgDn PgUp Ctrl+E Ctrl+T snap:" + redrawn + " F2 \"y\" F3");
    gate.finish();
    EXPECT_EQ(r.status, 0) << r.describe();
    ASSERT_TRUE(gate.reached());
    const int n = static_cast<int>(row0.size());
    EXPECT_EQ(cells(gate.screen(), 0, n), expected_row0(55024));
    EXPECT_EQ(cells(Screen::load(redrawn), 0, n), expected_row0(ram_font_bytes)) << Screen::load(redrawn).text();
    EXPECT_EQ(m.read("MEMO.TXT"), doc);
}

}  // namespace
