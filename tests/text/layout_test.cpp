// Display lines laid out from the text, and where the cursor lands on them.
#include "text_fixture.h"

#include <dirent.h>

#include <random>

#include "support/plain_layout.h"

namespace {

using LayoutTest = TextTest;

struct Shape {
    uint16_t start;
    int chars;
};

// Copies the table's first line_count entries, so that a case can compare the number of lines
// before it looks at any of them.
std::vector<Shape> shapes() {
    std::vector<Shape> out;
    for (int i = 0; i < LineTable.line_count; ++i)
        out.push_back({LineTable.line_start[i], LineTable.line_chars[i]});
    return out;
}

// A CR LF counts as one character, and the text's last line counts one more: "abc" gives a, b, c,
// the closing CR LF and the extra, 5 in all.
struct LayoutCase {
    const char* name;
    std::string doc;
    std::vector<std::pair<int, int>> lines;   // start, chars of each display line
};

// A line holds 26 cells of 9 pixels, and TAB stops are 36 apart. After 23 letters (207) a TAB
// reaches 216 and stays on the line; after 24 (216) it would reach 252, past the width of 234, so
// it starts the next line. After 26 letters the line is full, and a CR LF gets a line of its own.
TEST_F(LayoutTest, LinesOfTheTable) {
    const std::string a25(25, 'a'), a26(26, 'a');
    const std::vector<LayoutCase> cases = {
        {"empty document", "", {{0, 2}}},
        {"no line end", "abc", {{0, 5}}},
        {"ends in CR LF", "abc\r\n", {{0, 4}, {5, 2}}},
        {"25 chars and CR LF", a25 + "\r\n", {{0, 26}, {27, 2}}},
        {"26 chars and CR LF", a26 + "\r\n", {{0, 26}, {26, 1}, {28, 2}}},
        {"27 chars wrap", a26 + "b", {{0, 26}, {26, 3}}},
        {"tab at column 0", "\tb", {{0, 4}}},
        {"tab in cell 23", std::string(23, 'a') + "\tb", {{0, 27}}},
        {"tab in cell 24", std::string(24, 'a') + "\tb", {{0, 24}, {24, 4}}},
        {"tab in cell 25", a25 + "\tb", {{0, 25}, {25, 4}}},
        {"lone CR ends a line", "a\rb", {{0, 2}, {2, 3}}},
        {"lone LF is a character", "a\nb", {{0, 5}}},
        {"double-byte chars", "\x82\xa0\x82\xa2", {{0, 4}}},
        {"27 double-byte chars", repeat("\x82\xa0", 27), {{0, 26}, {52, 3}}},
        {"double-byte in cell 26", a25 + "\x82\xa0", {{0, 26}, {27, 2}}},
        {"lead byte takes any partner", "\x82\x82", {{0, 3}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_text_state();
        load(c.doc);
        auto got = shapes();
        // Fatal on purpose: the loop below indexes the expected lines by the size of the actual
        // ones.
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].start, c.lines[i].first) << "line " << i;
            EXPECT_EQ(got[i].chars, c.lines[i].second) << "line " << i;
        }
        // The entry after the last line closes the table.
        EXPECT_EQ(LineTable.line_start[got.size()], TextBuffer.text_length);
        EXPECT_EQ(LineTable.line_chars[got.size()], 0);
        // laid_through is the index of a line and line_count a number of lines, so they differ by
        // one once the whole text is laid out.
        EXPECT_EQ(LineTable.laid_through, LineTable.line_count - 1);
    }
}

// The closing CR LF is there even when nothing was loaded, so the table has a line and the cursor
// a place, on the CR at offset 0.
TEST_F(LayoutTest, EmptyDocumentIsTheClosingLineEnd) {
    load("");
    EXPECT_EQ(TextBuffer.text_length, 2);
    EXPECT_EQ(closing(), "\r\n");
    EXPECT_EQ(LineTable.line_count, 1);
    EXPECT_EQ(ViewState.cursor_col, 0);
    EXPECT_EQ(ViewState.cursor_x, 0);
    EXPECT_EQ(ViewState.cursor_byte, 0);
}

TEST_F(LayoutTest, TabJumpsToTheNextStop) {
    // Cursor x of the character after a tab met at 0, 3 and 4 cells.
    const std::vector<std::pair<std::string, int>> cases = {
        {"\tb", 36}, {"aaa\tb", 36}, {"aaaa\tb", 72}, {std::string(23, 'a') + "\tb", 216}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        reset_text_state();
        load(c.first);
        // Every character here is a single byte and b is the last, so its column is the string's
        // size less one. Four letters already end on the stop at 36, which is why the TAB after
        // them goes on to 72.
        set_cursor(static_cast<int16_t>(c.first.size() - 1), 0);
        EXPECT_EQ(ViewState.cursor_x, c.second);
    }
}

// Lines are numbered 0 to 1024, so the cap leaves 1025 of them. The start after the last is still
// written, at 3075, although the table holds no such line. The length is 1100 lines of 3 bytes and
// the closing CR LF.
TEST_F(LayoutTest, LineCapStopsAtLine1024) {
    load(repeat("x\r\n", 1100));
    EXPECT_EQ(LineTable.line_count, 1025);
    EXPECT_EQ(LineTable.laid_through, 1024);
    EXPECT_EQ(LineTable.line_start[1024], 1024 * 3);
    EXPECT_EQ(LineTable.line_start[1025], 1025 * 3);
    EXPECT_EQ(LineTable.line_chars[1024], 2);   // no extra count: not the text's last line
    EXPECT_EQ(TextBuffer.text_length, 3302);     // the rest stays in the text
}

TEST_F(LayoutTest, LayoutThroughStopsAtTheLineAsked) {
    load(repeat("x\r\n", 100));
    // Winds back only the two counters; the starts that the load wrote stay in the table, so the
    // checks below look at the counters alone.
    LineTable.laid_through = 0;
    LineTable.line_count = 0;
    layout_through(10);
    EXPECT_EQ(LineTable.laid_through, 10);
    EXPECT_EQ(LineTable.line_count, 11);
    layout_through(5);   // already laid out: nothing happens
    EXPECT_EQ(LineTable.laid_through, 10);
}

// CR LF is one character only in that order: "\n\r" counts 2. A double-byte character counts 1, as
// a TAB does.
TEST_F(LayoutTest, CountChars) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"", 0}, {"a\r\nb", 3}, {"\x82\xa0", 1}, {"\r", 1}, {"\n\r", 2}, {"\t\x82\xa0z\r\n", 4}};
    for (const auto& c : cases) EXPECT_EQ(count_chars(c.first.c_str()), c.second) << c.first;
}

struct LocateCase {
    const char* name;
    std::string doc;
    int line, col;
    int want_col, want_byte, want_x;
};

// A column beyond the line lands on its line end, not past it: column 10 of "abc" becomes 3. A
// negative column goes to the same place, not to column 0. The extra count of the last line is no
// place for the cursor, so 5 also becomes 3 there. A full line without a line end allows column
// 26, whose byte is also the next line's first.
TEST_F(LayoutTest, LocateCursorClampsTheColumn) {
    const std::string a26(26, 'a');
    const std::vector<LocateCase> cases = {
        {"inside a line", "abc\r\nxyz", 0, 2, 2, 2, 18},
        {"past a CR LF line", "abc\r\nxyz", 0, 10, 3, 3, 27},
        {"negative column", "abc\r\nxyz", 0, -1, 3, 3, 27},
        {"past the last line", "abc\r\nxyz", 1, 10, 3, 8, 27},
        {"line end of the last line", "abc", 0, 5, 3, 3, 27},
        {"past a full line", a26 + "b", 0, 40, 26, 26, 234},
        {"on a double-byte char", "\x82\xa0\x82\xa2z", 0, 2, 2, 4, 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset_text_state();
        load(c.doc);
        // set_cursor takes the column first, while the cases give the line first.
        set_cursor(static_cast<int16_t>(c.col), static_cast<int16_t>(c.line));
        EXPECT_EQ(ViewState.cursor_col, c.want_col);
        EXPECT_EQ(ViewState.cursor_byte, c.want_byte);
        EXPECT_EQ(ViewState.cursor_x, c.want_x);
        EXPECT_EQ(ViewState.cursor_y, c.line * 9);
    }
}

TEST_F(LayoutTest, CursorOffsetCountsWithoutClamping) {
    load("\x82\xa0z\r\nq");
    // The fields are set directly because set_cursor would bring column 3 back to 2, the line end.
    // Here the CR is passed as a single byte: two bytes of the first character, z and the CR make
    // offset 4.
    ViewState.cursor_line = 0;
    ViewState.cursor_col = 3;   // past the CR: counted on onto the LF
    EXPECT_EQ(cursor_offset(), 4);
    ViewState.cursor_col = 1;
    EXPECT_EQ(cursor_offset(), 2);
}

// A text cut in the middle of a double-byte character: its last lead byte
// must not swallow the closing CR.
TEST_F(LayoutTest, LoneLeadByteBeforeTheClosingCrStandsAlone) {
    load("ab\x82");
    ASSERT_EQ(LineTable.line_count, 1);
    EXPECT_EQ(chars(0), 5);   // a, b, the lone byte, the closing CR, the extra count
    line_end();
    EXPECT_EQ(ViewState.cursor_col, 3);
    EXPECT_EQ(ViewState.cursor_byte, 3);   // on the closing CR
    EXPECT_EQ(ViewState.cursor_x, 27);
    // The closing line end is the last place in the text, so Right stays on it. Left then goes
    // back one byte, not two, since the lone lead byte is a character by itself.
    cursor_right();
    EXPECT_EQ(ViewState.cursor_byte, 3);
    cursor_left();
    EXPECT_EQ(ViewState.cursor_byte, 2);
    EXPECT_EQ(ViewState.cursor_col, 2);
}

TEST_F(LayoutTest, LoneLeadByteInTheLastCellLeavesTheLineEndOnItsOwnLine) {
    load(std::string(25, 'a') + "\x82");
    ASSERT_EQ(LineTable.line_count, 2);
    EXPECT_EQ(chars(0), 26);
    EXPECT_EQ(LineTable.line_start[1], 26);
    EXPECT_EQ(line(1), "\r\n");
    text_end();
    EXPECT_EQ(ViewState.cursor_line, 1);
    EXPECT_EQ(ViewState.cursor_byte, 26);
}

TEST_F(LayoutTest, LeadByteBeforeAnEarlierCrStillPairs) {
    // Only the byte before the closing CR is special; inside the text a lead
    // byte takes whatever follows it.
    load("\x82\r\nz");
    // The CR is used up as the partner, so nothing ends the line there and the LF after it is an
    // ordinary character.
    EXPECT_EQ(LineTable.line_count, 1);
    EXPECT_EQ(chars(0), 5);   // 82 0D, LF, z, closing CR, extra count
}

// The layout from every offset of the buffer's text, a line start or not,
// against the plain one; then the table a load made.
void expect_plain_layout(const char* what) {
    SCOPED_TRACE(what);
    const uint16_t length = TextBuffer.text_length;
    // Starting at each offset also covers places no table holds, such as the second byte of a pair
    // or the LF of the closing line end.
    for (uint16_t p = 0; p < length; ++p) {
        const PlainLine want = plain_layout_line(TextBuffer.text, length, p);
        const LaidLine got = layout_line(p);
        if (got.next != want.next || got.count != want.count) {
            ADD_FAILURE() << "from offset " << p << ": " << got.next << "/" << int(got.count) << ", plainly "
                          << want.next << "/" << want.count;
            // One difference is enough to report; a single fault would otherwise repeat for many
            // of the offsets that follow.
            return;
        }
    }
    // The offsets above test layout_line alone; this compares the stored starts and counts, and
    // any text it returns says what differs.
    EXPECT_EQ(plain_layout_mismatch(), "");
}

TEST_F(LayoutTest, EveryRunMeetsThePlainLayout) {
    const std::string a8(8, 'a'), kana = "\x82\xa0", half = "\xb1";
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"full ASCII lines", repeat("abcdefghij", 30)},
        {"short lines", repeat("line 0001 of the text\r\n", 20)},
        {"a CR in each place of a word", "a\rbb\rccc\rdddd\reeeee\rffffff\rggggggg\rhhhhhhhh\r" + a8 + "\r"},
        {"a TAB in each cell", [] {
             std::string s;
             // The TAB follows 0 to 26 letters, so it meets each cell of a line and also a line
             // that is already full.
             for (int i = 0; i < 27; ++i) s += std::string(i, 'a') + "\t" + "\r\n";
             return s;
         }()},
        {"TABs one after another", repeat("\t", 10) + "a" + repeat("\t", 10)},
        {"double-byte lines", repeat(kana, 60)},
        {"double-byte after single", repeat("a" + kana, 40) + repeat("ab" + kana + kana, 20)},
        {"double-byte in the last cell", std::string(25, 'a') + kana + std::string(25, 'a') + "b" + kana},
        {"lead byte partnered by a CR", "ab\x82\r\ncd\x9f\rx"},
        {"lead byte partnered by a lead byte", repeat("\x82\x82", 30) + "\xe0\xfc\xfc"},
        {"half-width katakana and high singles", repeat(half + "\x80\xa0\xdf\xfd\xfe\xff", 20)},
        {"control bytes", repeat(std::string("a\x01\x1f\n\x7f\x20", 6), 20)},
        {"NUL bytes", std::string(40, '\0') + "a\r\n" + std::string(3, '\0')},
        {"every byte value", [] {
             std::string s;
             // The a after each byte serves as the partner when the byte is a lead byte, and
             // otherwise stands as a character of its own.
             for (int b = 0; b < 256; ++b) s += std::string(1, static_cast<char>(b)) + "a";
             return s;
         }()},
        {"lone lead byte at the end", repeat(kana, 12) + "a\x82"},
        {"double-byte run up to a lone lead byte in the last cell", std::string(22, 'a') + repeat(kana, 3) + "\x82"},
        {"lone lead byte after 25 cells", std::string(25, 'a') + "\x82"},
        {"lone lead byte after a TAB", "\t\x82"},
    };
    for (const auto& c : cases) {
        reset_text_state();
        load(c.second);
        expect_plain_layout(c.first);
    }
}

// Documents of the bytes the layout tells apart, in runs as texts have
// them: ASCII words, double-byte characters, line ends, TABs, the rest.
TEST_F(LayoutTest, RandomDocumentsMeetThePlainLayout) {
    // A fixed seed repeats the same documents on each run, so the round number in a failure is
    // enough to find its document again.
    std::mt19937 random(40);
    const std::string pieces[] = {"a",  "word ", "\r\n", "\r",   "\n",   "\t",   "\x82\xa0", "\x88\xea",
                                  "\xe0\x40", "\xfc\xfc", "\xb1", "\x80", "\xff", "\x82",  std::string(1, '\0')};
    for (int round = 0; round < 300; ++round) {
        std::string doc;
        // Every tenth round may grow up to text_limit; the others stay within 400 bytes, which
        // keeps the run over all offsets short.
        const size_t size = std::uniform_int_distribution<size_t>(0, round % 10 == 0 ? text_limit : 400)(random);
        // Each document favours a few pieces, so that long runs of one kind occur.
        std::vector<double> weights;
        // Each piece has one chance in four of weighing 30 instead of 1.
        for (size_t k = 0; k < sizeof pieces / sizeof pieces[0]; ++k)
            weights.push_back(std::uniform_int_distribution<int>(0, 3)(random) == 0 ? 30.0 : 1.0);
        std::discrete_distribution<int> pick(weights.begin(), weights.end());
        while (doc.size() < size) {
            const std::string& piece = pieces[pick(random)];
            // The last piece is cut to fit the size exactly, which can leave half a double-byte
            // character at the end, a lone lead byte before the closing CR.
            doc += piece.substr(0, size - doc.size());
        }
        reset_text_state();
        load(doc);
        expect_plain_layout(("random document " + std::to_string(round)).c_str());
        if (HasFailure()) return;
    }
}

TEST_F(LayoutTest, FuzzedDocumentsMeetThePlainLayout) {
    const std::string folder = TEST_SOURCE_DIR "/fuzz/corpus/document";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << folder;
    int documents = 0;
    while (dirent* e = readdir(dir)) {
        // Passes over the folder's own . and .. entries, and hidden files with them.
        if (e->d_name[0] == '.') continue;
        std::string doc = read_whole_file(folder + "/" + e->d_name);
        // Longer files are cut to text_limit, and the cut may fall inside a character.
        doc.resize(std::min<size_t>(doc.size(), text_limit));
        reset_text_state();
        load(doc);
        expect_plain_layout(e->d_name);
        ++documents;
    }
    closedir(dir);
    // Without this, an empty folder would pass with nothing compared.
    EXPECT_GT(documents, 100);
}

}  // namespace
