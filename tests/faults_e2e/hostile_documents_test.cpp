// Documents no editor of this machine would write: NUL bytes, lone CRs and
// LFs, half-width katakana and bytes no character begins with, lead bytes
// without their second byte, and files at and past the size limit.  Each
// loads, survives every movement key with one cursor bar on the screen, and
// saves back byte for byte; a file too large is refused and left alone.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

std::string bytes(std::initializer_list<int> list) {
    std::string s;
    for (int b : list) s += static_cast<char>(b);
    return s;
}

// Up to n bytes of pattern, repeated.
std::string filled(const std::string& pattern, size_t n) {
    std::string s;
    while (s.size() < n) s += pattern;
    s.resize(n);
    return s;
}

// A line of everything at once, longer than a display line, so that its
// odd characters meet the end of a row.
std::string mixed() {
    return sjis("漢字") + std::string("a\0b", 3) + "\rCR\nLF" + sjis("ｶﾀｶﾅ") + bytes({0x80, 0xA0, 0xFD, 0xFE, 0xFF}) +
           "\t" + sjis("表示") + bytes({0x82}) + "\t" + sjis("全角文字を並べて行を折り返す") + bytes({0x82, 0x0D, 0x0A}) +
           sjis("次");
}

struct Document {
    const char* what;
    std::string bytes;
};

std::vector<Document> documents() {
    return {
        {"NUL bytes", std::string("a\0b\0\0c\r\n\0\r\n\0", 12)},
        {"only NUL bytes", std::string(40, '\0')},
        {"lone CRs", "one\rtwo\r\rthree\r"},
        {"lone LFs", "\nline\n\nx\n"},
        {"CR LF pairs broken up", "\n\r\r\n\n\rtail\n\r"},
        {"half-width katakana and bytes that begin nothing",
         sjis("ｱｲｳｴｵ ﾊﾝｶｸｶﾀｶﾅ\r\n") + bytes({0x80, 0xA0, 0xDF, 0xFD, 0xFE, 0xFF, 0x7F, 0x1B, 0x1A})},
        {"a lone lead byte at the end", "abc\x82"},
        {"a lead byte before a CR LF", "ab\x82\r\ncd"},
        {"a lead byte before a lone CR at the end", "ab\x82\r"},
        {"a lead byte before a LF", "ab\x82\ncd"},
        {"a lead byte before a TAB and a NUL", std::string("\x82\t\x82\0z", 5)},
        {"lead bytes only", filled("\x82", 61)},
        {"TABs only", std::string(70, '\t')},
        {"TABs in the last cells of rows", std::string(24, 'a') + "\t" + std::string(25, 'b') + "\t\t" + sjis("字") + "\t\r\n\t"},
        {"a double-byte character that does not fit the row", std::string(25, 'a') + sjis("漢字")},
        {"everything on one long line", mixed()},
        {"16000 bytes of everything", filled(mixed() + "\r\n", 16000)},
        {"16000 bytes ending in a lone lead byte", filled(sjis("字"), 15998) + "a\x82"},
        {"16000 lone CRs", std::string(16000, '\r')},
        {"16000 NUL bytes", std::string(16000, '\0')},
    };
}

// Every movement key, repeatedly, with snaps between them that must each
// show exactly one cursor bar.
std::vector<std::string> move_groups() {
    return {
        "Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right "
        "Right Right Right Right Right Right Right Right Right Right Right Right Right Right Right",
        "Down Down Down Down Down Down Down Down",
        "Left Left Left Left Left Up Up Up",
        "End Right Right Home Left",
        "PgDn PgDn PgDn PgUp",
        "Ctrl+E Right Right Down",
        "Left Left Left Up Up End",
        "PgUp PgUp PgDn Ctrl+E PgDn",
        "Ctrl+T Up Left PgUp Home",
        "Ctrl+E Left Home Ctrl+T End",
    };
}

TEST(HostileDocuments, EveryMovementKeyThenSavedByteForByte) {
    for (const Document& d : documents()) {
        SCOPED_TRACE(d.what);
        Machine m;
        m.write("DOC.TXT", d.bytes);
        std::string script;
        const std::vector<std::string> groups = move_groups();
        for (size_t k = 0; k < groups.size(); ++k)
            script += groups[k] + " snap:" + m.root() + "/m" + std::to_string(k) + ".pbm ";
        RunResult r = m.run({"DOC.TXT"}, script + "F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.out, "");
        for (size_t k = 0; k < groups.size(); ++k) {
            Screen s = Screen::load(m.root() + "/m" + std::to_string(k) + ".pbm");
            ASSERT_TRUE(s.valid) << groups[k] << "\n" << r.describe();
            EXPECT_EQ(cursor_bars(s), 1) << "after " << groups[k] << "\n" << s.text();
        }
        EXPECT_EQ(m.read("DOC.TXT"), d.bytes);
        EXPECT_EQ(listing(m.cwd()), "DOC.TXT\n");
    }
}

// Typing a character and taking it back with Backspace, at the start, in
// the middle, before the end and at the end, leaves the bytes as they were.
TEST(HostileDocuments, TypingAndBackspaceLeaveTheBytesAsTheyWere) {
    for (const Document& d : documents()) {
        if (d.bytes.size() >= 16000) continue;   // nothing can be typed in
        SCOPED_TRACE(d.what);
        Machine m;
        m.write("DOC.TXT", d.bytes);
        RunResult r = m.run({"DOC.TXT"},
                            "F10 \"x\" BS Right Right Right \"x\" BS Down \"x\" BS Ctrl+E Left \"x\" BS F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("DOC.TXT"), d.bytes);
    }
}

// Files past the limit are refused before anything is shown, with the
// display back in text mode for the message, and are not touched.
TEST(HostileDocuments, FilesPastTheLimitAreRefused) {
    const std::vector<Document> too_large = {
        {"16001 bytes of everything", filled(mixed() + "\r\n", 16001)},
        {"16001 bytes, a lead byte at 16000", filled("a", 15999) + "\x82" + "\x82"},
        {"16001 NUL bytes", std::string(16001, '\0')},
        {"a megabyte", filled(mixed(), 1 << 20)},
    };
    for (const Document& d : too_large) {
        SCOPED_TRACE(d.what);
        Machine m;
        m.write("DOC.TXT", d.bytes);
        RunResult r = m.run({"DOC.TXT"}, "F10 \"x\" F2 \"y\" F3 \"y\"");
        EXPECT_EQ(r.out, "File Too Large !\n");
        // A file too large to convert is told by its own size.
        const std::string size = d.bytes.size() == 1u << 20 ? "1,048,576 bytes; a document holds at most 16,000 "
                                                              "as Shift-JIS with CR LF\n"
                                                            : "16,001 bytes as Shift-JIS with CR LF; a document "
                                                              "holds at most 16,000\n";
        EXPECT_EQ(r.err, "mibr: DOC.TXT is " + size);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(last_mode(r), "mode 3");
        EXPECT_EQ(m.read("DOC.TXT"), d.bytes);
        EXPECT_EQ(listing(m.cwd()), "DOC.TXT\n");
    }
}

}  // namespace

namespace {

const std::vector<std::string> cut_and_paste_back = {
    "F10 Ctrl+D Ctrl+V",
    "F10 Down Down Ctrl+D Ctrl+V",
    "F10 Ctrl+E Ctrl+D Ctrl+V",
};

bool holds_nul(const Document& d) { return d.bytes.find('\0') != std::string::npos; }

void expect_cut_and_paste_back_restores(const Document& d) {
    SCOPED_TRACE(d.what);
    for (const std::string& keys : cut_and_paste_back) {
        SCOPED_TRACE(keys);
        Machine m;
        m.write("DOC.TXT", d.bytes);
        RunResult r = m.run({"DOC.TXT"}, keys + " F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("DOC.TXT"), d.bytes);
    }
}

// Cutting a line and pasting it back where it was, on the first, a middle
// and the last display line, gives the document back byte for byte.
TEST(HostileDocuments, CutAndPasteBackRestoresTheDocument) {
    for (const Document& d : documents())
        if (!holds_nul(d)) expect_cut_and_paste_back_restores(d);
}

// The same for lines holding a NUL byte.
TEST(HostileDocuments, CutAndPasteBackRestoresALineWithANulByte) {
    for (const Document& d : documents())
        if (holds_nul(d)) expect_cut_and_paste_back_restores(d);
}

}  // namespace

namespace {

// A document ending in a lone lead byte, typed at the end: the byte takes
// the first byte typed as its partner, as in any Shift-JIS text, so the
// file holds exactly what was typed, and the screen shows what the saved
// file shows when it is opened again (no stale pixels of the lone byte's
// mark are left in its cell).
TEST(HostileDocuments, TypingAfterALoneLeadByteAtTheEnd) {
    struct Case {
        const char* what;
        std::string keys;
        std::string saved;    // the file after the save
    };
    const std::vector<Case> cases = {
        {"a letter", "F10 Ctrl+E \"x\"", std::string("abc\x82x")},
        {"Enter and a letter", "F10 Ctrl+E Enter \"d\"", std::string("abc\x82\r\nd")},
        {"kana", "Ctrl+E \"ka\" Enter", "abc\x82" + sjis("か")},
        {"a converted word", "Ctrl+E \"kanji\" Space Enter", "abc\x82" + sjis("漢字")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("DOC.TXT", "abc\x82");
        const std::string typed = m.root() + "/typed.pbm";
        RunResult r = m.run({"DOC.TXT"}, c.keys + " snap:" + typed + " F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("DOC.TXT"), c.saved);
        Screen before = Screen::load(typed);
        RunResult again = m.run({"DOC.TXT"}, "F3");
        for (int k = 0; k < 6; ++k) EXPECT_EQ(again.screen.row(k), before.row(k)) << "row " << k;
    }
}

}  // namespace
