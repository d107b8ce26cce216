// The conversion dialogue driven by queued keys: what it inserts, what it
// returns, and what it learns.
#include "display/font.h"
#include "kana/kana_input.h"
#include "text/editing.h"
#include "platform/linux/test_hooks.h"
#include "platform/platform.h"
#include "platform/screen/status_row_focus.h"

#include "dictionary_fixture.h"

namespace {

// The high byte is the scan code and the low byte the character. The dialogue returns the low byte
// of the key that ended it: 0x0D for Enter, but 0 for F5 and Down.
constexpr uint16_t key_space = 0x3920;
constexpr uint16_t key_enter = 0x1C0D;
constexpr uint16_t key_esc = 0x011B;
constexpr uint16_t key_bs = 0x0E08;
constexpr uint16_t key_up = 0x4800;
constexpr uint16_t key_down = 0x5000;
constexpr uint16_t key_left = 0x4B00;
constexpr uint16_t key_right = 0x4D00;
constexpr uint16_t key_f5 = 0x3F00;
constexpr uint16_t key_tab = 0x0F09;
constexpr uint16_t key_k = 0x256B;

uint8_t test_font[ram_font_bytes];
uint8_t test_text[text_capacity];

// The key of the piece after the stem forms the okuri reading: stem か before く with 'k' looks up
// かk. The 'K' in kaki has to find the same line.
struct Piece {
    const char* kana;   // UTF-8
    char key;
};

class Convert : public DictionaryTest {
protected:
    void SetUp() override {
        DictionaryTest::SetUp();
        RamFont = test_font;
        TextBuffer.text = test_text;
        new_document();
    }
    // An empty document with the cursor at its start.
    static void new_document() {
        reset_text_state();
        clear_text();
        set_cursor(0, 0);
    }
    // The kana line holding the pieces, as the kana input line leaves it.
    static void compose(const std::vector<Piece>& pieces) {
        // append_kana adds to the global line, so without this reset the pieces of an earlier run
        // would stay in front of the new ones.
        KanaInputLine = KanaInputLineRecord{};
        for (const Piece& p : pieces) append_kana(sjis(p.kana).c_str(), p.key);
    }
    // Runs the dialogue on the pieces with the keys; returns its result.
    static uint8_t run(const std::vector<Piece>& pieces, const std::vector<uint16_t>& keys) {
        // The line and the keys must both be in place before convert() reads them. The check
        // afterwards catches a dialogue that ended before its last key, which the returned byte
        // alone could miss.
        compose(pieces);
        test_queue_keys(keys);
        uint8_t r = convert();
        EXPECT_EQ(test_keys_left(), 0u);
        return r;
    }
    // text_length counts two bytes beyond the inserted text, so an empty document has length 2 and
    // gives an empty string here.
    static std::string document() {
        return utf8(std::string(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length - 2));
    }
};

// For かく these lines give seven candidates: 格, 核, 角 and 画 from the full stem, 書 from かk, then 蚊
// and 課 from か. かき has no line of its own, so it starts at 書 and has three.
const std::vector<std::string> lines = {
    "かな /仮名/",
    "かk /書/",
    "か /蚊/課/",
    "かく /格/核/角/画/",
    "かくし /隠し/",
    "かんじ /漢字/感じ/幹事/",
};
const std::vector<Piece> kana = {{"か", 'k'}, {"な", 'n'}};
const std::vector<Piece> kaku = {{"か", 'k'}, {"く", 'k'}};
const std::vector<Piece> kakusi = {{"か", 'k'}, {"く", 'k'}, {"し", 's'}};
const std::vector<Piece> kaki = {{"か", 'k'}, {"き", 'K'}};

TEST_F(Convert, WhatEachKeySequenceInserts) {
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<uint16_t> keys;
        std::string inserted;   // UTF-8
        uint8_t returned;
    };
    // The dialogue opens on the first candidate, so for かく six spaces reach the seventh, 課く, and
    // one more shows the plain kana. For かき the fourth space comes round to 書き again. After Up,
    // the next space goes to the first candidate, not to the following one.
    const std::vector<Case> cases = {
        {"the first candidate of the whole reading", kana, {key_enter}, "仮名", 0x0D},
        {"the stem shrinks to one kana", {{"か", 'k'}, {"に", 'n'}}, {key_enter}, "蚊に", 0x0D},
        {"okuri reading before the plain one", kaki, {key_enter}, "書き", 0x0D},
        {"then the plain stem's candidates", kaki, {key_space, key_enter}, "蚊き", 0x0D},
        {"all stems, then the kana, then over again", kaki,
         {key_space, key_space, key_space, key_space, key_enter}, "書き", 0x0D},
        {"space after the last shows the kana", kaki, {key_space, key_space, key_space, key_enter}, "かき",
         0x0D},
        {"four candidates: space, space, Up, space", kaku, {key_space, key_space, key_up, key_enter}, "核",
         0x0D},
        {"after Up the walk starts over", kaku, {key_space, key_space, key_up, key_space, key_enter}, "格",
         0x0D},
        {"Up on the first candidate keeps it", kaku, {key_up, key_enter}, "格", 0x0D},
        {"seven candidates, then the kana", kaku,
         {key_space, key_space, key_space, key_space, key_space, key_space, key_space, key_enter}, "かく", 0x0D},
        {"six spaces reach the last candidate", kaku,
         {key_space, key_space, key_space, key_space, key_space, key_space, key_enter}, "課く", 0x0D},
        {"Up with the kana shown, then space", kaku,
         {key_space, key_space, key_space, key_space, key_space, key_space, key_space, key_up, key_space,
          key_enter},
         "格", 0x0D},
        {"Left shortens the stem", kakusi, {key_left, key_enter}, "格し", 0x0D},
        {"Left at one piece is ignored", kaku, {key_left, key_left, key_left, key_enter}, "書く", 0x0D},
        {"Right at the full stem is ignored", kakusi, {key_right, key_enter}, "隠し", 0x0D},
        {"Right lengthens the stem again", kakusi, {key_left, key_left, key_right, key_enter}, "格し", 0x0D},
        {"a printable key commits and is returned", kana, {key_k}, "仮名", 'k'},
        {"Esc inserts nothing", kana, {key_esc}, "", 0x1B},
        {"Backspace inserts nothing", kana, {key_bs}, "", 0x08},
        {"a function key inserts nothing", kana, {key_f5}, "", 0},
        {"Down inserts nothing", kana, {key_down}, "", 0},
        {"Tab inserts nothing", kana, {key_tab}, "", 0x09},
        {"a reading the dictionary lacks", {{"ぬ", 'n'}, {"め", 'm'}}, {key_space, key_enter}, "ぬめ", 0x0D},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A commit reorders the line in the window even with learning off, so each case opens the
        // dictionary afresh. Otherwise the case that commits 核 would make it the first candidate
        // for the next case.
        open_lines(lines);
        new_document();
        EXPECT_EQ(run(c.pieces, c.keys), c.returned);
        EXPECT_EQ(document(), c.inserted);
    }
}

TEST_F(Convert, CommittedCandidateIsOfferedFirstNextTime) {
    Dictionary d = open_lines(lines);
    run(kaku, {key_space, key_space, key_enter});   // 角
    EXPECT_EQ(document(), "角");
    run(kaku, {key_enter});
    EXPECT_EQ(document(), "角角");
    // The first commit left the line as 角, 格, 核, 画: 角 moved to the front and the others kept their
    // order, so one space now reaches 格.
    run(kaku, {key_space, key_enter});
    EXPECT_EQ(document(), "角角格");
    EXPECT_EQ(dic_on_disk(), d.dic);
}

TEST_F(Convert, GivingUpLearnsNothing) {
    Dictionary d = open_lines(lines);
    // With learning on, a commit would rewrite the line in the file, so the unchanged file below
    // shows that Enter on the plain kana learnt nothing.
    EditorFlags.learning = 1;
    std::vector<uint16_t> keys(7, key_space);   // past all seven candidates
    keys.push_back(key_enter);
    run(kaku, keys);
    EXPECT_EQ(document(), "かく");
    EXPECT_EQ(dic_on_disk(), d.dic);
}

TEST_F(Convert, CandidatesThatDoNotFitWithTheRestArePassedOver) {
    // 30 bytes of kana after the stem leave 9 bytes for a candidate.
    std::vector<Piece> long_kana = {{"か", 'k'}};
    for (int i = 0; i < 15; ++i) long_kana.push_back({"な", 'n'});
    // In Shift-JIS the first candidate takes 12 bytes, the second 9 and 蚊 2, so the first is
    // skipped and Enter takes the second.
    open_lines({"か /仮名仮名仮名/x12345678/蚊/"});
    EXPECT_EQ(run(long_kana, {key_enter}), 0x0D);
    std::string rest;
    for (int i = 0; i < 15; ++i) rest += "な";
    EXPECT_EQ(document(), "x12345678" + rest);
    new_document();
    // Space goes on to 蚊, and Up must come back to the 9-byte candidate without stopping at the
    // 12-byte one.
    run(long_kana, {key_space, key_up, key_enter});
    EXPECT_EQ(document(), "x12345678" + rest);
    new_document();
    run(long_kana, {key_space, key_space, key_enter});
    EXPECT_EQ(document(), "か" + rest);
}

// What the status row holds, as the host is told it, at each key the
// dialogue reads: the candidate and its place among the line's candidates,
// so that a host can say "角 3/4"; the kana unconverted are place 0.
std::vector<std::string> places_seen;

// Runs as a key is read, before that key takes effect, so a case with four keys records four
// states, the first being the one the dialogue opened with.
void note_place() {
    const StatusRowUseRecord& u = StatusRowUse;
    places_seen.push_back(std::to_string(u.shows) + ":" + std::to_string(u.candidate_place) + "/" +
                          std::to_string(u.candidate_count));
}

TEST_F(Convert, TheHostIsToldEachCandidatesPlace) {
    // One opening serves all the cases: a commit changes the order within a line but neither the
    // places nor the counts, which are what is compared.
    open_lines(lines);
    const std::string candidate = std::to_string(status_shows_candidate) + ":";
    struct Case {
        const char* what;
        std::vector<Piece> pieces;
        std::vector<uint16_t> keys;
        std::vector<std::string> seen;
    };
    const std::vector<Case> cases = {
        {"four candidates, stepped and back", kaku, {key_space, key_space, key_up, key_enter},
         {candidate + "1/4", candidate + "2/4", candidate + "3/4", candidate + "2/4"}},
        {"Up on the first stays first", kaku, {key_up, key_enter}, {candidate + "1/4", candidate + "1/4"}},
        // かき: the okuri reading かk, then the stem か, then the kana.
        {"a shorter reading counts its own", kaki, {key_space, key_space, key_space, key_enter},
         {candidate + "1/1", candidate + "1/2", candidate + "2/2", candidate + "0/0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_document();
        places_seen.clear();
        test_on_key_read(note_place);
        run(c.pieces, c.keys);
        test_on_key_read(nullptr);
        EXPECT_EQ(places_seen, c.seen);
    }
}

}  // namespace
