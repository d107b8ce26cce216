// The terminal's key mapping: bytes as terminals send them in, PC keys
// (scan << 8 | ASCII) out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/linux/terminal/terminal_keys.h"
#include "frontends/us_keyboard.h"

#if MIBR_HAVE_TERMINAL

namespace {

// All keys that the bytes give, a pending Esc resolved as when nothing
// follows it in time.
std::vector<uint16_t> decode(const std::string& bytes, const char* term = "xterm") {
    TerminalKeyDecoder d(term);
    EXPECT_TRUE(d.ok()) << term;
    std::vector<uint16_t> out;
    if (d.feed(bytes.data(), bytes.size(), out)) d.take(out, true);
    return out;
}

struct Case {
    const char* bytes;
    uint16_t key;
    const char* what;
};

void check(const Case* begin, const Case* end, const char* term) {
    for (const Case* c = begin; c != end; ++c)
        EXPECT_EQ(decode(c->bytes, term), std::vector<uint16_t>{c->key}) << term << ": " << c->what;
}

}  // namespace

TEST(TerminalKeys, XtermSequences) {
    static const Case cases[] = {
        {"\x1bOP", 0x3B00, "F1"},          {"\x1bOQ", 0x3C00, "F2"},
        {"\x1bOR", 0x3D00, "F3"},          {"\x1bOS", 0x3E00, "F4"},
        {"\x1b[15~", 0x3F00, "F5"},        {"\x1b[17~", 0x4000, "F6"},
        {"\x1b[18~", 0x4100, "F7"},        {"\x1b[19~", 0x4200, "F8"},
        {"\x1b[20~", 0x4300, "F9"},        {"\x1b[21~", 0x4400, "F10"},
        {"\x1b[15;2~", 0x5800, "Shift+F5"}, {"\x1b[1;5Q", 0x5F00, "Ctrl+F2"},
        {"\x1b[A", 0x4800, "Up"},          {"\x1bOA", 0x4800, "Up, application mode"},
        {"\x1b[B", 0x5000, "Down"},        {"\x1b[D", 0x4B00, "Left"},
        {"\x1b[C", 0x4D00, "Right"},       {"\x1bOD", 0x4B00, "Left, application mode"},
        {"\x1b[H", 0x4700, "Home"},        {"\x1b[F", 0x4F00, "End"},
        {"\x1bOH", 0x4700, "Home, application mode"},
        {"\x1b[1~", 0x4700, "Home, VT220 keypad"}, {"\x1b[4~", 0x4F00, "End, VT220 keypad"},
        {"\x1b[5~", 0x4900, "PgUp"},       {"\x1b[6~", 0x5100, "PgDn"},
        {"\x1b[2~", 0x5200, "Ins"},        {"\x1b[3~", 0x5300, "Del"},
        {"\x1b[1;5D", 0x7300, "Ctrl+Left"}, {"\x1b[1;5H", 0x7700, "Ctrl+Home"},
        {"\x1b[Z", 0x0F00, "Shift+Tab"},   {"\x1b", 0x011B, "Esc alone"},
        {"\r", 0x1C0D, "Enter"},           {"\t", 0x0F09, "Tab"},
        {"\x7f", 0x0E08, "Backspace (DEL)"}, {"\b", 0x2308, "Backspace (BS) as Ctrl+H"},
        {" ", 0x3920, "Space"},            {"\x1bx", 0x2D00, "Alt+X"},
        // Alt+digits stand for the F-keys a desktop terminal keeps.
        {"\x1b" "1", 0x3B00, "Alt+1 as F1"}, {"\x1b" "3", 0x3D00, "Alt+3 as F3"},
        {"\x1b" "9", 0x4300, "Alt+9 as F9"}, {"\x1b" "0", 0x4400, "Alt+0 as F10"},
        {"\x1b[49;3u", 0x3B00, "Alt+1, CSI u"},
        // Terminals that tell Ctrl+I from Tab: kitty's CSI u, xterm's
        // modifyOtherKeys.
        {"\x1b[105;5u", 0x1709, "Ctrl+I, CSI u"}, {"\x1b[27;5;105~", 0x1709, "Ctrl+I, modifyOtherKeys"},
        {"\x1b[27u", 0x011B, "Esc, CSI u"}, {"\x1b[9;2u", 0x0F00, "Shift+Tab, CSI u"},
        {"\x1bOM", 0x1C0D, "keypad Enter"},
    };
    check(std::begin(cases), std::end(cases), "xterm");
}

TEST(TerminalKeys, OtherTerminalsKeypadForms) {
    static const Case linux_console[] = {
        {"\x1b[[A", 0x3B00, "F1"},  {"\x1b[[E", 0x3F00, "F5"}, {"\x1b[21~", 0x4400, "F10"},
        {"\x1b[1~", 0x4700, "Home"}, {"\x1b[4~", 0x4F00, "End"}, {"\x1b[A", 0x4800, "Up"},
    };
    check(std::begin(linux_console), std::end(linux_console), "linux");
    static const Case rxvt[] = {
        {"\x1b[11~", 0x3B00, "F1"}, {"\x1b[7~", 0x4700, "Home"}, {"\x1b[8~", 0x4F00, "End"},
        {"\x1b[21~", 0x4400, "F10"},
    };
    check(std::begin(rxvt), std::end(rxvt), "rxvt-unicode");
    static const Case screen[] = {
        {"\x1bOP", 0x3B00, "F1"}, {"\x1b[1~", 0x4700, "Home"}, {"\x1b[4~", 0x4F00, "End"},
        {"\x1bOA", 0x4800, "Up"},
    };
    check(std::begin(screen), std::end(screen), "screen");
    check(std::begin(screen), std::end(screen), "tmux-256color");
}

TEST(TerminalKeys, CtrlWithEveryLetter) {
    for (char c = 'a'; c <= 'z'; ++c) {
        if (c == 'i' || c == 'm' || c == 'h') continue;  // Tab, Enter and BS share their bytes
        EXPECT_EQ(decode(std::string(1, static_cast<char>(c & 0x1F))), std::vector<uint16_t>{ctrl_key(c)}) << c;
        // The same through the kitty keyboard protocol.
        std::string csi_u = "\x1b[" + std::to_string(static_cast<int>(c)) + ";5u";
        EXPECT_EQ(decode(csi_u), std::vector<uint16_t>{ctrl_key(c)}) << c << " as CSI u";
    }
}

TEST(TerminalKeys, EveryPrintableCharacterWithItsUsScanCode) {
    for (int c = 0x20; c <= 0x7E; ++c) {
        std::string s(1, static_cast<char>(c));
        EXPECT_EQ(decode(s), std::vector<uint16_t>{us_key(static_cast<char>(c))}) << s;
    }
}

TEST(TerminalKeys, TextBeyondAscii) {
    EXPECT_EQ(decode("\uFF71"), std::vector<uint16_t>{0x00B1});  // half-width katakana ｱ
    // What an input method commits: kana and kanji as their two Shift-JIS
    // bytes, a character without a Shift-JIS form left out.
    EXPECT_EQ(decode("\u00E9\u3042"), (std::vector<uint16_t>{0x0082, 0x00A0}));
    EXPECT_EQ(decode("\u65E5\u672C\u8A9E"), (std::vector<uint16_t>{0x0093, 0x00FA, 0x0096, 0x007B, 0x008C, 0x00EA}));
    EXPECT_EQ(decode("ab\x1b[Ac"), (std::vector<uint16_t>{0x1E61, 0x3062, 0x4800, 0x2E63}));
}

// Keys whose bytes come one read at a time, each read within the wait for
// more: the same keys as in one read.
TEST(TerminalKeys, SequencesSplitAcrossReads) {
    const char* const sequences[] = {"\x1b[21~", "\x1b[1;5D", "\x1bOP", "\x1b[105;5u", "\x1b[27;5;105~",
                                     "\x1b" "3", "\x1b[Z", "\xE6\x9D\xB1", "\x1b\x1b[A"};
    for (const char* whole : sequences) {
        const std::string bytes = std::string(whole) + "z";
        TerminalKeyDecoder d("xterm");
        std::vector<uint16_t> out;
        bool pending = false;
        for (char c : bytes) pending = d.feed(&c, 1, out);
        EXPECT_FALSE(pending) << whole;
        EXPECT_EQ(out, decode(bytes)) << whole;
        ASSERT_GE(out.size(), 2u) << whole;
        EXPECT_EQ(out.back(), 0x2C7A) << whole;
    }
}

// What names no key types nothing; what breaks off is dropped up to where
// it breaks; the key after either is read whole.
TEST(TerminalKeys, UnknownAndBrokenSequencesKeepTheNextKey) {
    const std::vector<uint16_t> a = {0x1E61}, up = {0x4800};
    const struct {
        const char* bytes;
        std::vector<uint16_t> keys;
        const char* what;
    } cases[] = {
        {"\x1b[99Xa", a, "a CSI with no key"},
        {"\x1b[ qa", a, "a CSI with an intermediate byte"},
        {"\x1b[?1ua", a, "a report (kitty's flags)"},
        {"\x1b[12;40Ra", a, "the report of the cursor's place"},
        {"\x1b[57399ua", a, "a kitty key without a character"},
        {"\x1b[Ea", a, "the keypad's 5"},
        {"\x80" "a", a, "a C1 control byte"},
        {"\x1b[1;5\x1b[A", up, "a CSI broken off by the next Esc"},
        {"\x1b[12\x7f", {0x0E08}, "a CSI broken off by DEL"},
        {"\x1bO\x1b[A", {0x1800, 0x4800}, "SS3 broken off: Alt+O"},
        {"\x1b[1;5R", {0x6000}, "Ctrl+F3 in the form of a report"},
        {"\x1bO5P", {0x5E00}, "Ctrl+F1 with its modifier in SS3"},
        {"\x1b[1;2A", up, "Shift+Up"},
        {"\x1b\x1b[A", up, "Alt+Up"},
        {"\x1b[[A", {0x3B00}, "the Linux console's F1 under another TERM"},
        {"\xE3\x81" "a", a, "UTF-8 cut short"},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.bytes), c.keys) << c.what;
}

// The entry's own strings come before the xterm forms.
TEST(TerminalKeys, TheEntrysStringsComeFirst) {
    EXPECT_EQ(decode("\b", "vt220"), std::vector<uint16_t>{0x0E08});      // kbs=^H: Backspace
    EXPECT_EQ(decode("\x1b\t", "linux"), std::vector<uint16_t>{0x0F00});  // kcbt: Shift+Tab
    EXPECT_EQ(decode("\x1b\t", "xterm"), std::vector<uint16_t>{});       // Alt+Tab: no PC key
    TerminalKeyDecoder none("no-such-terminal");
    EXPECT_FALSE(none.ok());
}

TEST(TerminalKeys, LoneEscWaitsForTheTimeout) {
    TerminalKeyDecoder d("xterm");
    ASSERT_TRUE(d.ok());
    EXPECT_GT(d.wait_ms(), 0);
    std::vector<uint16_t> out;
    // Esc alone may begin a sequence: nothing yet.
    EXPECT_TRUE(d.feed("\x1b", 1, out));
    EXPECT_TRUE(out.empty());
    // The rest arrives in the next read: one key, Up.
    EXPECT_FALSE(d.feed("[A", 2, out));
    EXPECT_EQ(out, std::vector<uint16_t>{0x4800});
    // Esc and nothing after it in time: Esc.
    out.clear();
    EXPECT_TRUE(d.feed("\x1b", 1, out));
    d.take(out, true);
    EXPECT_EQ(out, std::vector<uint16_t>{0x011B});
    // What comes after the wait begins no sequence with it.
    EXPECT_FALSE(d.feed("[A", 2, out));
    EXPECT_EQ(out, (std::vector<uint16_t>{0x011B, 0x1A5B, 0x1E41}));
}

// Bytes fed in pieces of the given sizes (the rest in one), with xterm's
// bracketed-paste marks looked for: the keys, and each paste as
// "<at>:<text>".
struct Decoded {
    std::vector<uint16_t> keys;
    std::vector<std::string> pastes;
};
Decoded decode_pasting(const std::string& bytes, std::vector<size_t> pieces = {}) {
    TerminalKeyDecoder d("xterm");
    d.set_paste_marks("\x1b[200~", "\x1b[201~");
    Decoded out;
    size_t at = 0;
    pieces.push_back(bytes.size());
    // The pieces follow one another within the wait for more; after the
    // last, nothing comes.
    bool pending = false;
    for (size_t n : pieces) {
        n = std::min(n, bytes.size() - at);
        pending = d.feed(bytes.data() + at, n, out.keys);
        at += n;
        if (at == bytes.size()) break;
    }
    if (pending) d.take(out.keys, true);
    for (const TerminalPaste& p : d.take_pastes()) out.pastes.push_back(std::to_string(p.at) + ":" + p.text);
    return out;
}

TEST(TerminalKeys, BracketedPasteIsKeptWholeAndInPlace) {
    // Keys before and after, the paste's own bytes untouched (its Esc and
    // its line breaks are no keys).
    Decoded d = decode_pasting("a\x1b[200~x\x1b[Ay\r\n\x1b[201~b");
    EXPECT_EQ(d.keys, (std::vector<uint16_t>{0x1E61, 0x3062}));
    EXPECT_EQ(d.pastes, std::vector<std::string>{"1:x\x1b[Ay\r\n"});
    // The marks split across reads at every byte.
    const std::string split = "\x1b[200~\xE6\x9D\xB1\x1b[201~\x1bOP";
    for (size_t cut = 1; cut < split.size(); ++cut) {
        Decoded p = decode_pasting(split, {cut});
        EXPECT_EQ(p.keys, std::vector<uint16_t>{0x3B00}) << cut;  // F1
        EXPECT_EQ(p.pastes, std::vector<std::string>{"0:\xE6\x9D\xB1"}) << cut;
    }
    // An Esc that begins no mark is still a key.
    Decoded esc = decode_pasting("\x1b[2~");
    EXPECT_EQ(esc.keys, std::vector<uint16_t>{0x5200});  // Insert
    EXPECT_TRUE(esc.pastes.empty());
}

TEST(TerminalKeys, TypedTextWithoutShiftJisIsCounted) {
    TerminalKeyDecoder d("xterm");
    std::vector<uint16_t> out;
    const std::string typed = "\xF0\x9F\x98\x80\xE3\x81\x82\xF0\x9F\x8D\xA3";  // 😀あ🍣
    d.feed(typed.data(), typed.size(), out);
    EXPECT_EQ(out, (std::vector<uint16_t>{0x0082, 0x00A0}));
    uint32_t first = 0;
    EXPECT_EQ(d.take_left_out(&first), 2);
    EXPECT_EQ(first, 0x1F600u);
}

TEST(TerminalKeys, LongPastesAreDecodedWhole) {
    std::string text(10000, 'k');
    std::vector<uint16_t> keys = decode(text);
    EXPECT_EQ(keys.size(), text.size());
    EXPECT_EQ(keys.back(), 0x256B);
}

#else

TEST(TerminalKeys, NeedsTheTerminalFrontEnd) { GTEST_SKIP() << "built without the terminal front end (tinfo)"; }

#endif
