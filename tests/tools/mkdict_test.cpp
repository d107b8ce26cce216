// mkdict on small SKK dictionaries written here, its --check on broken
// dictionaries, and the whole run on Debian's SKK dictionaries.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "text_codes.h"
#include "tool_run.h"

using namespace tool_test;

namespace {

// Runs the mkdict binary on small SKK dictionaries and on installed ones, then inspects the two
// files it writes: jisyo.dic, Shift-JIS lines sorted by reading, and jisyo.idx, which says where
// the lines of each first character begin. Most build tests go through mkdict(), which writes
// sources to a temporary directory, runs the tool and reads both files back; records() and
// split_lines() then turn them into values to compare. check() hands a pair of files to the tool's
// own --check, used both on fresh builds and on pairs broken on purpose. The lexicon tests
// overfill one stretch, so that what is kept shows how words were ranked.
struct Record {
    // First character's Shift-JIS code with the lead byte high, or 0 in the end record, whose
    // offset is the size of jisyo.dic.
    unsigned key;
    std::uint32_t offset;
    // EXPECT_EQ on a whole Record needs this comparison.
    bool operator==(const Record& o) const { return key == o.key && offset == o.offset; }
};

// Each record takes six bytes, low byte first: two of key, four of offset. A shorter tail is
// ignored, so a test that cares about the record count has to check it separately.
std::vector<Record> records(const std::string& idx) {
    std::vector<Record> out;
    for (std::size_t i = 0; i + 6 <= idx.size(); i += 6) {
        // The cast to unsigned char matters: a byte such as 82h in a signed char would be
        // sign-extended and spoil the shifts and ORs.
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(idx[i + k]); };
        out.push_back({unsigned(b(0) | b(1) << 8), std::uint32_t(b(2)) | std::uint32_t(b(3)) << 8 |
                                             std::uint32_t(b(4)) << 16 | std::uint32_t(b(5)) << 24});
    }
    return out;
}

// The inverse of records(). It checks nothing, so tests can write repeated keys, offsets that go
// back or a bad end record.
std::string idx_bytes(const std::vector<Record>& recs) {
    std::string s;
    for (const Record& r : recs) {
        s += static_cast<char>(r.key & 0xff);
        s += static_cast<char>(r.key >> 8);
        for (int i = 0; i < 4; ++i) s += static_cast<char>((r.offset >> (8 * i)) & 0xff);
    }
    return s;
}

// The LF is cut off each line, and a final LF gives no extra empty line. Size checks on these
// lines therefore add 1 for the LF.
std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// EUC-JP of the i-th level-1 kanji and of the i-th hiragana.
std::string kanji(int i) {
    // A row holds 94 characters, so i / 94 picks the row and i % 94 the cell: kanji(500) is row
    // byte B5h, cell byte BFh. The largest index used below, 2799, gives CDEAh, still within level
    // 1.
    return {static_cast<char>(0xb0 + i / 94), static_cast<char>(0xa1 + i % 94)};
}
// The hiragana row has 83 characters, so i must stay within 0 to 82; loops below use 83 as the
// base for counting through pairs of kana.
std::string hiragana(int i) { return {static_cast<char>(0xa4), static_cast<char>(0xa1 + i)}; }

// idx and dic are the raw bytes, with dic in Shift-JIS. Offsets and size limits must be measured
// on these, since a kana or kanji takes two bytes here but three in the UTF-8 of lines.
struct Built {
    ToolResult run;
    std::string idx, dic;
    std::vector<std::string> lines;   // the dictionary's lines in UTF-8
};

// Writes each source (EUC-JP text) to a file and runs mkdict on them, in
// that order; flags come first (by default the build without a lexicon).
Built mkdict(const TempDir& dir, const std::vector<std::string>& sources,
             std::vector<std::string> flags = {"--source-order"}) {
    // The command line is flags, output directory, then sources; their numbered file names follow
    // the vector's order, which is the priority the tests rely on.
    std::vector<std::string> args = flags;
    args.push_back((dir / "out").string());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        fs::path p = dir / ("SKK-JISYO." + std::to_string(i));
        write_file(p, sources[i]);
        args.push_back(p.string());
    }
    Built b;
    b.run = run_tool(MKDICT_BINARY, args);
    // The files are read whatever the exit status was, so callers assert run.status before they
    // trust the contents.
    b.idx = read_whole_file(dir / "out" / "jisyo.idx");
    b.dic = read_whole_file(dir / "out" / "jisyo.dic");
    b.lines = split_lines(from_sjis(b.dic));
    return b;
}

// Overwrites c.idx and c.dic on each call, apart from the build's out directory, so one TempDir
// serves for any number of checks.
ToolResult check(const TempDir& dir, const std::string& idx, const std::string& dic) {
    write_file(dir / "c.idx", idx);
    write_file(dir / "c.dic", dic);
    return run_tool(MKDICT_BINARY, {"--check", (dir / "c.idx").string(), (dir / "c.dic").string()});
}

// Takes a character that is two bytes in Shift-JIS, since s[1] is read without a test. か is 82h
// A9h and gives 82A9h, the same form as Record::key.
unsigned key_of(const std::string& utf8_char) {
    std::string s = to_sjis(utf8_char);
    return static_cast<unsigned char>(s[0]) << 8 | static_cast<unsigned char>(s[1]);
}

}  // namespace

TEST(Mkdict, KeepsOnlyWhatTheEditorCanUse) {
    TempDir dir;
    std::string twenty_one_kana;
    for (int i = 0; i < 21; ++i) twenty_one_kana += hiragana(i);   // 42 bytes: longer than can be typed
    std::string long_candidate;
    for (int i = 0; i < 128; ++i) long_candidate += kanji(i);     // 256 bytes
    // The raw bytes are EUC-JP codes: 8Fh opens a three-byte JIS X 0212 character, 8Eh a
    // half-width kana, ADh is row 13 (ADh - A0h), and F4A6h less 8080h is 7426h. The second F4A6h
    // follows 灯, to show that one unusable character drops the whole candidate. The readings abc,
    // あ>, だい# and the 21 kana must vanish entirely.
    std::string source =
        euc(";; -*- coding: euc-jp -*-\n"
            ";; okuri-ari entries.\n"
            "かk /書/[く/書/]/掛/[け/掛/]/\n"
            ";; okuri-nasi entries.\n"
            "かんじ /漢字/幹事;幹事長の幹事/感じ;[文語]/漢字/\n"
            "きょう /今日/(skk-current-date)/京/\n"
            "abc /ABC/\n"
            "あ> /亜/\n"
            "だい# /第#1/\n"
            "もじ /A型/;注釈だけ/文字/\n"
            "かっこ /[/]/\n"
            "よう /用/\n") +
        euc("ひ /日/") + "\x8f\xb0\xa1" + euc("/火/") + "\x8e\xb1" + euc("/") + "\xad\xa1" + euc("/") +
        "\xf4\xa6" + euc("/") + euc("灯") + "\xf4\xa6" + euc("/氷/\n") +
        twenty_one_kana + euc(" /長/\n") +
        euc("な /") + long_candidate + euc("/名/\n");
    Built b = mkdict(dir, {source});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    const std::vector<std::string> expected = {
        "かk /書/掛/",            // okuri blocks dropped
        "かっこ /[/]/",           // brackets outside okuri readings are candidates
        "かんじ /漢字/幹事/感じ/",  // annotations cut, duplicates merged
        "きょう /今日/京/",        // Lisp dropped
        "な /名/",                // a candidate over 255 bytes dropped
        "ひ /日/火/氷/",           // JIS X 0212, half-width kana, row 13 and 7426h dropped
        "もじ /A型/文字/",
        "よう /用/",
    };
    // The order is that of the Shift-JIS bytes, not of the source: かk comes before かっこ because k
    // (6Bh) is less than the lead byte 82h.
    EXPECT_EQ(b.lines, expected);

    // One record per first character, in order, then the end record.
    std::vector<Record> recs = records(b.idx);
    // Six first characters and the end record; the three か lines share one stretch.
    ASSERT_EQ(recs.size(), 7u);
    const char* firsts[] = {"か", "き", "な", "ひ", "も", "よ"};
    std::uint32_t offset = 0;
    std::size_t line = 0;
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(recs[i].key, key_of(firsts[i])) << i;
        EXPECT_EQ(recs[i].offset, offset) << i;
        // Sums the Shift-JIS sizes, LF included, of the lines that begin with this character,
        // which gives the next record's offset. The か lines take 12 + 13 + 24 bytes, so き must
        // begin at 49.
        while (line < expected.size() && expected[line].rfind(firsts[i], 0) == 0)
            offset += static_cast<std::uint32_t>(to_sjis(expected[line++]).size() + 1);
    }
    EXPECT_EQ(recs[6], (Record{0, static_cast<std::uint32_t>(b.dic.size())}));
    EXPECT_EQ(b.idx.substr(0, 2), "\xa9\x82");   // か, trail byte first

    EXPECT_EQ(check(dir, b.idx, b.dic).status, 0);
}

TEST(Mkdict, EarlierSourcesComeFirstAndMerge) {
    TempDir dir;
    // か stands in both sources: the first gives 下, 日 and the second adds only 歌 at the end, its
    // own order of 日 and 下 being ignored. かい and かいが also check that a reading comes before a
    // longer one that begins with it.
    Built b = mkdict(dir, {euc("か /下/日/\nかい /会/\n"), euc("か /日/歌/下/\nかいが /絵画/\nき /木/\n")});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    EXPECT_EQ(b.lines, (std::vector<std::string>{"か /下/日/歌/", "かい /会/", "かいが /絵画/", "き /木/"}));
}

TEST(Mkdict, FullStretchKeepsThePriority) {
    TempDir dir;
    // 600 readings of 15 bytes from the first source, 1500 from the second:
    // more than one stretch holds.
    std::string first, second;
    int n = 0;
    // Counts through pairs of kana, so all 2100 readings differ and come in ascending order. A
    // line with both candidates is 6 + 1 + 1 + 2 + 1 + 2 + 1 + 1 = 15 bytes; with one candidate it
    // is 12.
    for (int a = 0; a < 83 && n < 2100; ++a)
        for (int c = 0; c < 83 && n < 2100; ++c, ++n) {
            std::string line = euc("あ") + hiragana(a) + hiragana(c) + " /" + kanji(2 * (n % 1400)) + "/" +
                               kanji(2 * (n % 1400) + 1) + "/\n";
            (n < 600 ? first : second) += line;
        }
    // A reading under another first character, to show that the overflow under あ costs い nothing.
    first += euc("い /位/\n");
    Built b = mkdict(dir, {first, second});
    ASSERT_EQ(b.run.status, 0) << b.run.err;

    std::vector<Record> recs = records(b.idx);
    // The stretches of あ and い, then the end record.
    ASSERT_EQ(recs.size(), 3u);
    std::uint32_t stretch = recs[1].offset - recs[0].offset;
    // 26624 bytes is the most one stretch may take; --check enforces the same limit.
    EXPECT_LE(stretch, 26624u);
    // Everything of the first source; of the second, first candidates only,
    // in file order, until the stretch is full.
    EXPECT_EQ(stretch, 600u * 15 + 1468u * 12);
    // The numbers follow from the sizes: 600 × 15 + 1468 × 12 = 26616, and the 8 bytes left cannot
    // take another 12-byte line. Readings kept are 600 + 1468 = 2068 of 2100, candidates 2 × 600 +
    // 1468 = 2668 of 4200. A change to the filling order or the line format moves all of them.
    EXPECT_NE(b.run.out.find("82A0h: 2068 readings kept, 32 dropped; 2668 candidates kept, 1532 dropped; 26616 bytes"),
              std::string::npos)
        << b.run.out;
    EXPECT_NE(b.run.out.find("82A2h: 1 readings kept, 0 dropped; 1 candidates kept, 0 dropped"), std::string::npos);
    EXPECT_EQ(check(dir, b.idx, b.dic).status, 0);
}

TEST(Mkdict, LongReadingContinuesOnMoreLines) {
    TempDir dir;
    std::string source = euc("かんじ /");
    std::vector<std::string> expected;
    // Each candidate takes 5 bytes with its slash, so 300 of them need 1500 bytes, more than one
    // line of 1023 holds.
    for (int i = 0; i < 300; ++i) {
        source += kanji(2 * i) + kanji(2 * i + 1) + "/";
        // The expected text makes the same trip through Shift-JIS as b.lines, so a character that
        // comes back in another form still compares equal.
        expected.push_back(from_sjis(to_sjis(iconv_text(kanji(2 * i) + kanji(2 * i + 1), "EUC-JP", "UTF-8"))));
    }
    source += "\n" + euc("かん /缶/\nかんじる /感/\n");
    Built b = mkdict(dir, {source});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    std::vector<std::string> raw = split_lines(b.dic);
    // かん, two lines of かんじ, then かんじる: the continuation must follow its own reading directly,
    // before the longer reading.
    ASSERT_EQ(raw.size(), 4u);
    EXPECT_EQ(b.lines[0], "かん /缶/");
    EXPECT_EQ(b.lines[3], "かんじる /感/");
    std::vector<std::string> got;
    // Both lines must repeat the reading, and their candidates joined must give the source's list,
    // with none lost, repeated or moved at the break.
    for (int l = 1; l <= 2; ++l) {
        EXPECT_LE(raw[l].size() + 1, 1023u);
        ASSERT_EQ(b.lines[l].rfind("かんじ /", 0), 0u);
        std::string rest = b.lines[l].substr(std::string("かんじ /").size());
        std::size_t p;
        while ((p = rest.find('/')) != std::string::npos) {
            got.push_back(rest.substr(0, p));
            rest.erase(0, p + 1);
        }
    }
    // The line fits when 9 + 5n ≤ 1023, so n is 202 and the size 1019. Anything below 1018 would
    // mean that another candidate still had room.
    EXPECT_GE(raw[1].size() + 1, 1023u - 5);   // the first line is filled
    EXPECT_EQ(got, expected);
    EXPECT_EQ(check(dir, b.idx, b.dic).status, 0);
}

TEST(Mkdict, AtMost99Stretches) {
    TempDir dir;
    std::string source;
    for (int i = 0; i < 120; ++i) source += kanji(i) + " /" + kanji(i) + "/\n";
    // Gives the last kanji a second line. It has the highest key, so a tool that simply kept the
    // first 99 stretches would lose it.
    source += kanji(119) + hiragana(0) + " /" + kanji(500) + "/\n";   // the fullest stretch stays
    Built b = mkdict(dir, {source});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    std::vector<Record> recs = records(b.idx);
    // 99 stretches and the end record. The 100 lines checked below are 98 stretches of one line
    // and the one of two.
    ASSERT_EQ(recs.size(), 100u);
    EXPECT_EQ(recs.back().key, 0u);
    EXPECT_EQ(b.lines.size(), 100u);
    EXPECT_EQ(recs[98].key, key_of(iconv_text(kanji(119), "EUC-JP", "UTF-8")));
    EXPECT_NE(b.run.out.find("left out"), std::string::npos);
    EXPECT_EQ(check(dir, b.idx, b.dic).status, 0);
}

TEST(Mkdict, CommandLineErrors) {
    TempDir dir;
    EXPECT_NE(run_tool(MKDICT_BINARY, {}).status, 0);
    EXPECT_NE(run_tool(MKDICT_BINARY, {"--check", "only-one"}).status, 0);
    // A source that cannot be read must stop the run, be named in the message, and leave no
    // jisyo.dic behind.
    ToolResult r = run_tool(MKDICT_BINARY, {(dir / "out").string(), (dir / "no-such-file").string()});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find("no-such-file"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir / "out" / "jisyo.dic"));
    r = run_tool(MKDICT_BINARY, {"--check", (dir / "none.idx").string(), (dir / "none.dic").string()});
    EXPECT_NE(r.status, 0);
}

TEST(MkdictCheck, CatchesEachBrokenDictionary) {
    TempDir dir;
    const unsigned ka = key_of("か"), ki = key_of("き");
    // The three lines are 8, 10 and 8 bytes long, so ki_at is 18 and end is 26. Cases below shift
    // these offsets by a few bytes to break one rule.
    const std::string good_dic = to_sjis("か /下/\nかい /会/\nき /木/\n");
    const std::uint32_t ki_at = static_cast<std::uint32_t>(to_sjis("か /下/\nかい /会/\n").size());
    const std::uint32_t end = static_cast<std::uint32_t>(good_dic.size());
    const std::string good_idx = idx_bytes({{ka, 0}, {ki, ki_at}, {0, end}});
    // The untouched pair must pass first; otherwise the failures below could come from the fixture
    // and not from the damage.
    ToolResult ok = check(dir, good_idx, good_dic);
    EXPECT_EQ(ok.status, 0) << ok.err;

    // Wraps a text in an index that is right for its size, with か as the only key, so the fault
    // lies in the text alone.
    auto one_stretch = [&](const std::string& utf8_text) {
        std::string dic = to_sjis(utf8_text);
        return std::make_pair(idx_bytes({{ka, 0}, {0, static_cast<std::uint32_t>(dic.size())}}), dic);
    };
    std::string big;   // 2100 lines of 13 bytes under か
    // Adding 100000 and cutting the first digit pads the number to five digits, which keeps the
    // readings in byte order. 2100 × 13 is 27300 bytes, over the limit of 26624.
    for (int i = 0; i < 2100; ++i) big += "か" + std::to_string(100000 + i).substr(1) + " /下/\n";
    std::string long_line = "か /";
    for (int i = 0; i < 260; ++i) long_line += "下下/";
    // The whole line is only 262 bytes, so the candidate's length is the one limit it exceeds.
    std::string long_cand = "か /" + std::string(256, 'A') + "/\n";
    std::vector<Record> many;
    // One record more than the 100 allowed, the last being a proper end record. The repeated keys
    // break another rule as well, which does no harm because only the expected message is looked
    // for.
    for (int i = 0; i < 101; ++i) many.push_back({ka, 0});
    many.back() = {0, end};

    struct Case {
        const char* what;
        std::pair<std::string, std::string> files;   // idx, dic
        // Part of the message that --check must print to standard error. Rewording a message in
        // the tool means changing it here too.
        const char* says;
    };
    // Where bytes are cut or added, the end record is adjusted to match: the broken Shift-JIS text
    // is 4 + 1 + 2 = 7 bytes, and the text without its last LF ends at end - 1. Offset ki_at - 2
    // is 16, inside the second line, which runs from 8 to 17.
    const Case cases[] = {
        {"stretch over the window", one_stretch(big), "at most 26624"},
        {"line over 1023 bytes", one_stretch(long_line + "\n"), "at most 1023"},
        {"candidate over 255 bytes", one_stretch(long_cand), "at most 255"},
        {"lines out of order", one_stretch("かい /会/\nか /下/\n"), "out of order"},
        {"reading of another key", one_stretch("か /下/\nき /木/\n"), "not with its stretch's key"},
        {"empty candidate", one_stretch("か /下//日/\n"), "is empty"},
        {"candidate with a space", one_stretch("か /下 日/\n"), "holds a space"},
        {"no final slash", one_stretch("か /下\n"), "does not end with a slash"},
        {"no space", one_stretch("か/下/\n"), "no space"},
        {"CR LF line ends", one_stretch("か /下/\r\n"), "does not end with a slash"},
        {"broken Shift-JIS", {idx_bytes({{ka, 0}, {0, 7}}), to_sjis("か /") + "\x82" + "/\n"}, "no valid Shift-JIS"},
        {"last line without LF", {idx_bytes({{ka, 0}, {0, end - 1}}), good_dic.substr(0, end - 1)}, "no LF"},
        {"stretch begins inside a line", {idx_bytes({{ka, 0}, {ki, ki_at - 2}, {0, end}}), good_dic}, "begins inside a line"},
        {"offset beyond the file", {idx_bytes({{ka, 0}, {ki, ki_at}, {0, end + 10}}), good_dic}, "lies outside"},
        {"offsets going back", {idx_bytes({{ka, ki_at}, {ki, 0}, {0, end}}), good_dic}, "before it begins"},
        {"too many records", {idx_bytes(many), good_dic}, "at most 100"},
        {"end record a character", {idx_bytes({{ka, 0}, {ki, ki_at}}), good_dic}, "end record's key"},
        {"key used twice", {idx_bytes({{ka, 0}, {ka, ki_at}, {0, end}}), good_dic}, "appears earlier"},
        {"key no character", {idx_bytes({{0x4142, 0}, {0, end}}), good_dic}, "no double-byte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ToolResult r = check(dir, c.files.first, c.files.second);
        EXPECT_NE(r.status, 0);
        // The exit status alone would not show that the intended rule was the one that failed.
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST(Mkdict, DebianDictionaries) {
    std::vector<std::string> installed;
    for (const char* s : {"S", "M", "ML", "L"}) {
        std::string p = std::string("/usr/share/skk/SKK-JISYO.") + s;
        if (fs::exists(p)) installed.push_back(p);
    }
    if (installed.empty()) GTEST_SKIP() << "skkdic is not installed";
    TempDir dir;
    // With only an output directory given, the tool has to find its sources itself; the loop below
    // requires its report to name each installed one.
    ToolResult r = run_tool(MKDICT_BINARY, {(dir / "dic").string()});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const std::string& p : installed) EXPECT_NE(r.out.find(p), std::string::npos) << p;
    std::string idx = read_whole_file(dir / "dic" / "jisyo.idx"), dic = read_whole_file(dir / "dic" / "jisyo.dic");
    ToolResult c = run_tool(MKDICT_BINARY,
                            {"--check", (dir / "dic" / "jisyo.idx").string(), (dir / "dic" / "jisyo.dic").string()});
    // Only the start of the error text is shown, as a bad dictionary of this size could produce a
    // very long list.
    EXPECT_EQ(c.status, 0) << c.err.substr(0, 2000);
    std::vector<Record> recs = records(idx);
    EXPECT_LE(recs.size(), 100u);
    // A few words every one of these dictionaries knows.
    for (const char* line : {"\nかんじ /漢字/", "\nにほん /日本/", "\nかk /書/"})
        EXPECT_NE(dic.find(to_sjis(line)), std::string::npos) << line;
}

namespace {

// EUC-JP katakana of the i-th hiragana.
std::string katakana(int i) { return {static_cast<char>(0xa5), static_cast<char>(0xa1 + i)}; }

// A row of a MeCab source lexicon: surface, ids, cost, part of speech,
// conjugation, base form, reading, pronunciation.
std::string lexicon_row(const std::string& surface, int cost, const std::string& reading,
                        const std::string& pos = euc("名詞,一般")) {
    // The part of speech must bring exactly two comma-separated fields, as 名詞,一般 does, or the
    // reading moves out of its column. The base form is just the surface again, even for inflected
    // rows.
    return surface + ",1285,1285," + std::to_string(cost) + "," + pos + ",*,*,*,*," + surface + "," + reading + "," +
           reading + "\n";
}

// 2100 readings あXY of two candidates each under あ: the first candidates
// fit the stretch, and a few hundred of the second ones.
std::string crowded_source() {
    // All first candidates take 2100 × 12 = 25200 bytes. The 1424 left have room for 474 second
    // candidates at 3 bytes each, so most of those must go.
    std::string s;
    for (int n = 0; n < 2100; ++n)
        s += euc("あ") + hiragana(n / 83) + hiragana(n % 83) + " /" + kanji(2 * (n % 1400)) + "/" +
             kanji(2 * (n % 1400) + 1) + "/\n";
    return s;
}
// The n-th reading of crowded_source(); crowded_katakana() spells the same reading as a lexicon
// row has it.
std::string crowded_reading(int n) { return euc("あ") + hiragana(n / 83) + hiragana(n % 83); }
std::string crowded_katakana(int n) { return euc("ア") + katakana(n / 83) + katakana(n % 83); }

std::string utf8_of(const std::string& euc_text) { return iconv_text(euc_text, "EUC-JP", "UTF-8"); }

std::string line_of(const Built& b, const std::string& euc_reading) {
    // The space and slash end the reading, so か does not match the line of かk or かい. For a reading
    // spread over several lines only the first is returned, and an unknown reading gives an empty
    // string.
    std::string head = utf8_of(euc_reading) + " /";
    for (const std::string& l : b.lines)
        if (l.rfind(head, 0) == 0) return l;
    return "";
}

}  // namespace

TEST(MkdictLexicon, KeepsWhatTheLexiconSaysIsWritten) {
    TempDir dir;
    fs::create_directories(dir / "lex");
    // The last reading's second candidate is common; in source order it
    // would be the first to go.  Its first candidate is rare but stays.
    int last = 2099;
    // Index 2099 % 1400 is 699, so this is kanji(1399). Reading 699 has the same candidate, but
    // the lexicon row carries only the reading of 2099.
    std::string second = kanji(2 * (last % 1400) + 1);
    write_file(dir / "lex" / "Noun.csv", lexicon_row(second, 3000, crowded_katakana(last)));
    Built by_worth = mkdict(dir, {crowded_source()}, {"--lexicon", (dir / "lex").string()});
    ASSERT_EQ(by_worth.run.status, 0) << by_worth.run.err;
    EXPECT_NE(by_worth.run.out.find("1 with a kanji word and its SKK reading"), std::string::npos) << by_worth.run.out;
    // Both stay, in the source's order, though the lexicon likes the second.
    EXPECT_EQ(line_of(by_worth, crowded_reading(last)),
              utf8_of(crowded_reading(last) + " /" + kanji(2 * (last % 1400)) + "/" + second + "/"));

    TempDir plain_dir;
    // The same source without the lexicon is the control: here the last reading loses its second
    // candidate, so its survival above is the lexicon's doing.
    Built plain = mkdict(plain_dir, {crowded_source()});
    ASSERT_EQ(plain.run.status, 0);
    EXPECT_EQ(line_of(plain, crowded_reading(last)),
              utf8_of(crowded_reading(last) + " /" + kanji(2 * (last % 1400)) + "/"));

    for (const Built* b : {&by_worth, &plain}) {
        std::vector<Record> recs = records(b->idx);
        ASSERT_EQ(recs.size(), 2u);
        EXPECT_LE(recs[1].offset - recs[0].offset, 26624u);
        EXPECT_EQ(check(dir, b->idx, b->dic).status, 0);
    }
}

TEST(MkdictLexicon, WorthPerByteFillsTheStretch) {
    TempDir dir;
    fs::create_directories(dir / "lex");
    // Without any help from the lexicon the stretch still fills up to the
    // window, the earlier source's words before the later one's.
    std::string first, second;
    // Even readings go to the first source and odd ones to the second: 2 × 1050 lines of 12 bytes,
    // 25200 in all, which still fit.
    for (int n = 0; n < 2100; ++n) (n % 2 ? second : first) += crowded_reading(n) + " /" + kanji(n % 1400) + "/\n";
    // Offers each reading of the first source another candidate at 3 bytes. These bring the total
    // to 28350 bytes, so the stretch can be filled but not hold everything.
    for (int n = 0; n < 2100; n += 2) second += crowded_reading(n) + " /" + kanji(1400 + n % 1400) + "/\n";
    // The lexicon directory exists and has a file, but no rows, so no word is ranked above another
    // by it.
    write_file(dir / "lex" / "Noun.csv", "");
    Built b = mkdict(dir, {first, second}, {"--lexicon", (dir / "lex").string()});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    std::vector<Record> recs = records(b.idx);
    ASSERT_EQ(recs.size(), 2u);
    // The stretch starts at 0, so the end record's offset is its size. Fewer than 20 bytes may
    // stay unused.
    EXPECT_GT(recs[1].offset, 26624u - 20);
    EXPECT_LE(recs[1].offset, 26624u);
    // Every reading of the first source is there.
    for (int n = 0; n < 2100; n += 2) EXPECT_NE(line_of(b, crowded_reading(n)), "") << n;
    EXPECT_EQ(check(dir, b.idx, b.dic).status, 0);
}

TEST(MkdictLexicon, InflectedRowsCountForTheOkuriReading) {
    TempDir dir;
    fs::create_directories(dir / "lex");
    // か is crowded by the first source: of the last one's words, the
    // lexicon's verb (書か, 書き, 書く: かk /書/) and its noun 下 win a
    // place over lines of the first source.
    std::string filler;
    // Each line is 14 bytes, so the filler's 28000 bytes overflow the stretch before the last
    // source adds anything.
    for (int n = 0; n < 2000; ++n)
        filler += euc("か") + hiragana(n / 83) + hiragana(n % 83) + " /" + kanji(n % 1400) + kanji(n % 1400) + "/\n";
    std::string source = euc("かk /書/掛/\nか /下/\n");
    std::string lex = lexicon_row(euc("書か"), 6000, euc("カカ"), euc("動詞,自立")) +
                      lexicon_row(euc("書き"), 6000, euc("カキ"), euc("動詞,自立")) +
                      lexicon_row(euc("書く"), 6000, euc("カク"), euc("動詞,自立")) +
                      lexicon_row(euc("書く"), 6000, euc("カイ"), euc("動詞,自立")) +   // no match: skipped
                      lexicon_row(euc("下"), 4000, euc("カ")) + lexicon_row(euc("かな"), 100, euc("カナ"));
    write_file(dir / "lex" / "Verb.csv", lex);
    // The two empty sources put the real one in fourth place, behind the filler.
    Built b = mkdict(dir, {filler, "", "", source}, {"--lexicon", (dir / "lex").string()});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    // The four are 書か, 書き, 書く read カク, and 下. 書く read カイ does not end in its own く, and かな has no
    // kanji.
    EXPECT_NE(b.run.out.find("6 rows in 1 files, 4 with a kanji word"), std::string::npos) << b.run.out;
    // Only the start is compared, so whether 掛 also finds room is left open.
    EXPECT_EQ(line_of(b, euc("かk")).rfind("かk /書/", 0), 0u);
    EXPECT_EQ(line_of(b, euc("か")), "か /下/");
    // All lines together would be 2000 + 2, so a smaller count proves that filler lines gave way.
    EXPECT_LT(b.lines.size(), 2002u);
    Built again = mkdict(dir, {filler, "", "", source}, {"--lexicon", (dir / "lex").string()});
    EXPECT_EQ(again.dic, b.dic);   // the same inputs give the same bytes
}

TEST(MkdictLexicon, FallsBackToSourceOrderWithoutIt) {
    TempDir dir;
    const std::string source = euc("か /下/日/\nかい /会/\n");
    // A lexicon directory that does not exist is no error: the run succeeds and standard error
    // names the path and the order used instead.
    Built b = mkdict(dir, {source}, {"--lexicon", (dir / "none").string()});
    ASSERT_EQ(b.run.status, 0) << b.run.err;
    EXPECT_NE(b.run.err.find("sources' order"), std::string::npos) << b.run.err;
    EXPECT_NE(b.run.err.find((dir / "none").string()), std::string::npos) << b.run.err;
    EXPECT_EQ(b.lines, (std::vector<std::string>{"か /下/日/", "かい /会/"}));

    EXPECT_NE(run_tool(MKDICT_BINARY, {"--lexicon"}).status, 0);
    // The two flags ask for different rankings, so giving both must be refused.
    EXPECT_NE(run_tool(MKDICT_BINARY, {"--source-order", "--lexicon", "x", (dir / "o").string()}).status, 0);
}

TEST(MkdictLexicon, ALineFollowsOneSourcesOrder) {
    // S and L rank か's candidates differently; the lexicon decides whose
    // order leads, and only by a clear margin (1.5 times as written).
    const std::vector<std::string> sources = {euc("か /下/日/\n"), euc("か /日/歌/下/\n")};
    // Costs for 下 and 日, the first candidates of the first and the second source. A lower cost
    // means a more common word.
    struct Case {
        int cost_of_ka, cost_of_hi;   // 0: not in the lexicon
        const char* line;
    };
    // By the figures noted here the ratio is e^(difference / 2000), so the 1.5 margin lies at a
    // difference of about 811: 1000 turns the order, 500 does not. When the first source leads, 歌,
    // which only the second has, goes to the end.
    const Case cases[] = {
        {0, 0, "か /日/歌/下/"},          // nothing known: the last source's order
        {3000, 0, "か /下/日/歌/"},       // S's first is known, L's is not
        {3000, 4000, "か /下/日/歌/"},    // S's first written e^0.5 = 1.65 times as much
        {3000, 3500, "か /日/歌/下/"},    // only e^0.25 = 1.28 times: L's order stays
        {5000, 3000, "か /日/歌/下/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        TempDir dir;
        fs::create_directories(dir / "lex");
        std::string lex;
        // A cost of 0 writes no row; with both at 0 the CSV is empty but still there, so this is
        // not the fallback for a missing lexicon.
        if (c.cost_of_ka) lex += lexicon_row(euc("下"), c.cost_of_ka, euc("カ"));
        if (c.cost_of_hi) lex += lexicon_row(euc("日"), c.cost_of_hi, euc("カ"));
        write_file(dir / "lex" / "Noun.csv", lex);
        Built b = mkdict(dir, sources, {"--lexicon", (dir / "lex").string()});
        ASSERT_EQ(b.run.status, 0) << b.run.err;
        EXPECT_EQ(b.lines, (std::vector<std::string>{c.line}));
    }
}
