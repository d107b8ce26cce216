// Files from Linux and Windows through the real program: each opens, saves
// back unchanged byte for byte, and takes typed text in its own form, with
// iconv as the judge of what the saved bytes say.
#include <gtest/gtest.h>
#include <iconv.h>

#include <cerrno>
#include <string>
#include <vector>

#include "document_e2e/document_support.h"

namespace {

// Text through iconv; false when the input is not valid in `from`.
bool through_iconv(const std::string& in, const char* from, const char* to, std::string* out) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    out->clear();
    char buf[4096];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    bool ok = true;
    while (left > 0) {
        char* dst = buf;
        size_t room = sizeof buf;
        size_t r = iconv(cd, &src, &left, &dst, &room);
        out->append(buf, static_cast<size_t>(dst - buf));
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            ok = false;
            break;
        }
    }
    iconv_close(cd);
    return ok;
}

// What iconv reads the bytes as, in UTF-8; "<not ENCODING>" when it cannot.
std::string judged(const std::string& bytes, const char* encoding) {
    std::string text;
    if (!through_iconv(bytes, encoding, "UTF-8", &text)) return std::string("<not ") + encoding + ">";
    return text;
}

const std::string bom = "\xEF\xBB\xBF";
// At the end of the document: 日本語 converted, a line end, then x typed
// with kana input off.
const std::string edit_keys = "Ctrl+E \"nihongo\" Space Enter Enter F10 \"x\" F3 \"y\"";
const std::string typed = "日本語";

struct Case {
    const char* what;
    std::string file;
    const char* encoding;  // what iconv reads the file as
    std::string eol;       // the line end the file uses for a typed Enter
    std::string note;      // what standard error tells, if anything
};

std::vector<Case> cases() {
    return {
        {"UTF-8 with LF", "日本語のメモ\n二行目\n", "UTF-8", "\n", "is UTF-8 with LF line ends"},
        {"UTF-8 with CR LF", "メモ\r\n二行目\r\n", "UTF-8", "\r\n", "is UTF-8 with CR LF line ends"},
        {"UTF-8 with a byte-order mark", bom + "メモ\n", "UTF-8", "\n", "is UTF-8 with a byte-order mark"},
        {"the wave dash of the JIS tables", "〜から\n", "UTF-8", "\n", "is UTF-8"},
        {"the full-width tilde of Windows", "～まで\r\n", "UTF-8", "\r\n", "is UTF-8"},
        {"NEC and IBM characters in UTF-8", "①Ⅰ㈱№∵纊髙﨑\n", "UTF-8", "\n", "is UTF-8"},
        {"NEC and IBM characters in Shift-JIS", sjis("①Ⅰ㈱№∵纊髙﨑\r\n") + "\xED\x40\r\n", "CP932", "\r\n", ""},
        {"Shift-JIS with LF only", sjis("日本語\nメモ\n"), "CP932", "\n", "is Shift-JIS with LF line ends"},
        {"Shift-JIS with CR LF and a lone LF", sjis("一\r\n二\n三\r\n"), "CP932", "\r\n", ""},
        {"the editor's own form", sjis("メモ\r\n\tタブ"), "CP932", "\r\n", ""},
    };
}

TEST(EncodingRoundTrip, UnchangedFilesSaveBackByteForByte) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("MEMO.TXT", c.file);
        RunResult r = m.run({"MEMO.TXT"}, "F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("MEMO.TXT"), c.file);
        if (c.note.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            EXPECT_NE(r.err.find("mibr: MEMO.TXT " + c.note), std::string::npos) << r.err;
        }
    }
}

TEST(EncodingRoundTrip, EditedFilesKeepTheirEncodingAndLineEnds) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        m.write("MEMO.TXT", c.file);
        RunResult r = m.run({"MEMO.TXT"}, edit_keys);
        EXPECT_EQ(r.status, 0) << r.describe();
        std::string saved = m.read("MEMO.TXT");
        EXPECT_EQ(judged(saved, c.encoding), judged(c.file, c.encoding) + typed + c.eol + "x");
        // Nothing before the typed text changed, not even a byte.
        EXPECT_EQ(saved.substr(0, c.file.size()), c.file);
    }
}

// A document that says 8160h one way keeps saying it that way, also for
// the one typed in (〜 converted from "nami").
TEST(EncodingRoundTrip, ATypedWaveDashTakesTheFormTheFileUses) {
    struct Wave {
        std::string file, saved;
    };
    for (const Wave& w : {Wave{"〜\n", "〜\n〜"}, Wave{"～\n", "～\n～"}, Wave{"日本\n", "日本\n～"}}) {
        Machine m;
        m.install_dictionary(make_dictionary({"なみ /～/"}));
        m.write("WAVE.TXT", w.file);
        RunResult r = m.run({"WAVE.TXT"}, "Ctrl+E \"nami\" Space Enter F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("WAVE.TXT"), w.saved);
    }
}

TEST(EncodingRoundTrip, AFileWithBothFormsSaysWhichOneASaveWrites) {
    Machine m;
    m.write("WAVE.TXT", "〜と～\n");
    RunResult r = m.run({"WAVE.TXT"}, "F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_NE(r.err.find("WAVE.TXT holds both U+301C 〜 and U+FF5E ～"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a save writes U+301C 〜 for both"), std::string::npos) << r.err;
    EXPECT_EQ(m.read("WAVE.TXT"), "〜と〜\n");
}

TEST(EncodingRoundTrip, AUtf8DocumentShowsItsCharacters) {
    Machine m;
    Snaps snap(m);
    m.write("UTF8.TXT", "日本語のメモ\n①と纊\n");
    RunResult r = m.run({"UTF8.TXT"}, snap.at("open") + "F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    Screen s = snap["open"];
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.row(0), "日本語のメモ¶");
    // ① and 纊 have no place in JIS X 0208: the cells show 〓.
    EXPECT_EQ(s.row(1), "〓と〓¶");
    EXPECT_EQ(s.row(6), "【" + full_width("UTF8.TXT") + "】を開きました∥学ＯＦＦ");
}

// The limit counts the editor's form: LF files grow by a byte a line, UTF-8
// ones shrink.
TEST(EncodingRoundTrip, TheLimitCountsTheEditorsForm) {
    struct Sized {
        const char* what;
        std::string file;
        bool fits;
    };
    std::string utf8_at_limit;   // 8000 kanji: 24000 bytes, 16000 in Shift-JIS
    for (int i = 0; i < 8000; ++i) utf8_at_limit += "字";
    std::string lf_sjis(15980, 'a');
    for (int i = 0; i < 20; ++i) lf_sjis[static_cast<size_t>(i) * 700 + 5] = '\n';
    const std::vector<Sized> sizes = {
        {"16000 Shift-JIS bytes", std::string(15998, 'a') + sjis("字"), true},
        {"16001 Shift-JIS bytes", std::string(16001, 'a'), false},
        {"24000 UTF-8 bytes, 16000 in Shift-JIS", utf8_at_limit, true},
        {"UTF-8 one byte past the limit", utf8_at_limit + "a", false},
        {"15980 bytes and 20 LFs", lf_sjis, true},
        {"15981 bytes and 20 LFs", lf_sjis + "b", false},
    };
    for (const Sized& s : sizes) {
        SCOPED_TRACE(s.what);
        Machine m;
        m.write("BIG.TXT", s.file);
        // A full document takes no byte more: the message waits for a key.
        RunResult r = m.run({"BIG.TXT"}, "F10 \"x\" Space F2 \"y\" F3");
        EXPECT_EQ(m.read("BIG.TXT"), s.file);
        if (s.fits) {
            EXPECT_EQ(r.status, 0) << r.describe();
        } else {
            EXPECT_EQ(r.status, 1) << r.describe();
            EXPECT_EQ(r.out, "File Too Large !\n");
            // The size counted is the editor's form, past the limit by one.
            EXPECT_NE(r.err.find("mibr: BIG.TXT is 16,001 bytes as Shift-JIS with CR LF; "
                                 "a document holds at most 16,000\n"),
                      std::string::npos)
                << r.describe();
        }
    }
}

TEST(EncodingRoundTrip, ACharacterShiftJisCannotHoldRefusesTheFile) {
    struct Refused {
        std::string file, message;
    };
    const std::vector<Refused> refused = {
        {"一行目\n二行目の😀です\n", "Not opened: U+1F600 at line 2, column 5 has no Shift-JIS form\n"},
        {"𠮷野家\n", "Not opened: U+20BB7 at line 1, column 1 has no Shift-JIS form\n"},
        {"e\xCC\x81\n", "Not opened: U+0301 at line 1, column 2 has no Shift-JIS form\n"},
        {"ab\nc\xEF\xBB\xBF", "Not opened: U+FEFF at line 2, column 2 has no Shift-JIS form\n"},
    };
    for (const Refused& f : refused) {
        Machine m;
        m.write("EMOJI.TXT", f.file);
        auto before = std::filesystem::last_write_time(m.host("EMOJI.TXT"));
        RunResult r = m.run({"EMOJI.TXT"}, "F10 \"x\" F3 \"y\"");
        EXPECT_EQ(r.status, 1) << r.describe();
        EXPECT_EQ(r.out, f.message);
        EXPECT_TRUE(last_mode_is_text(r)) << r.describe();
        EXPECT_EQ(m.read("EMOJI.TXT"), f.file);
        EXPECT_EQ(std::filesystem::last_write_time(m.host("EMOJI.TXT")), before);
        EXPECT_EQ(listing(m.cwd()), "EMOJI.TXT\n");
    }
}

TEST(EncodingRoundTrip, TheEncodingCanBeAskedFor) {
    {   // A new document in UTF-8: LF line ends, as Linux writes them.
        Machine m;
        RunResult r = m.run({"--encoding=utf-8", "NEW.TXT"}, "\"nihongo\" Space Enter Enter F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("NEW.TXT"), "日本語\n");
    }
    {   // MIBR_ENCODING is the default; an ASCII file then takes UTF-8.
        Machine m;
        m.write("ASCII.TXT", "notes\n");
        RunResult r = m.run({"ASCII.TXT"}, "Ctrl+E \"nihongo\" Space Enter F3 \"y\"", {{"MIBR_ENCODING", "utf-8"}});
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("ASCII.TXT"), "notes\n日本語");
    }
    {   // Without either, an ASCII file is the editor's and so is what is typed.
        Machine m;
        m.write("ASCII.TXT", "notes\r\n");
        RunResult r = m.run({"ASCII.TXT"}, "Ctrl+E \"nihongo\" Space Enter F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("ASCII.TXT"), "notes\r\n" + sjis("日本語"));
    }
    {   // Shift-JIS asked for: a UTF-8 file is taken byte for byte, over MIBR_ENCODING.
        Machine m;
        m.write("RAW.TXT", "日本\r\n");
        RunResult r = m.run({"--encoding", "shift-jis", "RAW.TXT"}, "Ctrl+E F10 \"x\" F3 \"y\"",
                            {{"MIBR_ENCODING", "utf-8"}});
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(m.read("RAW.TXT"), "日本\r\nx");
    }
    {   // UTF-8 asked for a Shift-JIS file: refused, untouched.
        Machine m;
        m.write("SJIS.TXT", sjis("漢字\r\n"));
        RunResult r = m.run({"--encoding=utf-8", "SJIS.TXT"}, "F3");
        EXPECT_EQ(r.status, 1) << r.describe();
        EXPECT_EQ(r.out, "Not opened: the byte 8Ah at line 1, column 1 is not UTF-8\n");
        EXPECT_EQ(m.read("SJIS.TXT"), sjis("漢字\r\n"));
    }
    {   // An encoding the editor does not know.
        Machine m;
        RunResult r = m.run({"--encoding=latin1", "NEW.TXT"}, "F3");
        EXPECT_EQ(r.status, 2) << r.describe();
        EXPECT_EQ(r.err,
                  "mibr: --encoding=latin1: no such encoding (utf-8 or shift-jis)\n"
                  "Try 'mibr --help' for the options.\n");
        EXPECT_TRUE(r.trace.empty());
        RunResult e = m.run({"NEW.TXT"}, "F3", {{"MIBR_ENCODING", "ebcdic"}});
        EXPECT_EQ(e.status, 2) << e.describe();
    }
}

// A byte typed in (Alt and the keypad give any) that UTF-8 has no form for
// fails the save and leaves the file as it was; the backup the next save
// writes keeps the editor's own bytes, so nothing is lost.
TEST(EncodingRoundTrip, TextAUtf8FileCannotHoldIsKeptInTheBackup) {
    Machine m;
    m.write("UTF8.TXT", "日本\n");
    RunResult r = m.run({"UTF8.TXT"}, "Ctrl+E key:00:80 F2 \"y\" F2 \"y\" F3 \"n\"");
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(m.read("UTF8.TXT"), "日本\n");
    EXPECT_EQ(m.read("#backup#.$$$"), sjis("日本\r\n") + "\x80");
}

// ① (8740h, JIS row 13) in a Shift-JIS file shows 〓 and is saved back as
// it was.
TEST(EncodingRoundTrip, WindowsCharactersInShiftJisShowTheMark) {
    Machine m;
    Snaps snap(m);
    std::string file = sjis("①番") + "\xFA\x40" + sjis("亜");
    m.write("NEC.TXT", file);
    RunResult r = m.run({"NEC.TXT"}, snap.at("open") + "F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.describe();
    Screen s = snap["open"];
    ASSERT_TRUE(s.valid);
    EXPECT_EQ(s.cell_code(0, 0), 0x222E);
    EXPECT_EQ(s.cell_code(0, 1), 0x4856);   // 番
    EXPECT_EQ(s.cell_code(0, 2), 0x222E);   // ⅰ of the IBM extension
    EXPECT_EQ(s.cell_code(0, 3), 0x3021);   // 亜
    EXPECT_EQ(m.read("NEC.TXT"), file);
}

}  // namespace
