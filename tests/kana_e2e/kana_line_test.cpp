// The kana input line through the real program: what the status row shows
// while composing, and the bytes that reach the saved document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// Drives the real program with key scripts and compares the status row and the saved bytes with
// what each key sequence should give. A test lists cases as key pieces, and check() passes each
// one to type_keys(), which joins the pieces into one script, runs it on a document in a new
// Machine, then reads back the file and the snapshots. Expected text is written in UTF-8 and
// converted to Shift-JIS for the saved bytes. A case has to leave the kana line closed and
// messages dismissed by its last key, because the keys that save and quit are typed straight after
// it.
const std::string snap_mark = "SNAP";

// The result of one scripted session. status keeps the order of the marks in the script, so entry
// 0 belongs to the first snapshot.
struct Typed {
    RunResult run;
    std::string saved;                 // the document's bytes after F2 "y"
    std::vector<std::string> status;   // row 6 at each snap_mark, as UTF-8
};

// Types the pieces of a key script into a document (new unless text is
// given), snapping the LCD wherever a piece is snap_mark, then saves and quits.
Typed type_keys(const std::vector<std::string>& pieces, const std::string* text = nullptr) {
    // A new machine for every call keeps the cases independent: no document or snapshot carries
    // over from one to the next.
    Machine m;
    if (text != nullptr) m.write("DOC.TXT", *text);
    std::string script;
    std::vector<std::string> snaps;
    for (const std::string& p : pieces) {
        // The mark is compared with the whole piece. Typed text carries its own quotes, so even a
        // piece that types SNAP could not be mistaken for it.
        if (p == snap_mark) {
            // The number of snapshots so far goes into the name, giving kana_0.pbm, kana_1.pbm and
            // so on, so a later snapshot does not overwrite an earlier one.
            snaps.push_back(m.root() + "/kana_" + std::to_string(snaps.size()) + ".pbm");
            script += " snap:" + snaps.back() + " ";
        } else {
            script += " " + p + " ";
        }
    }
    script += " F2 \"y\" F3";
    Typed t;
    t.run = m.run({"DOC.TXT"}, script);
    if (m.exists("DOC.TXT")) t.saved = m.read("DOC.TXT");
    // The screens are read only after the run, since the whole script is played within m.run(). A
    // snapshot that fails to load still adds an entry, which keeps the later ones lined up with
    // their expected rows.
    for (const std::string& s : snaps) {
        Screen screen = Screen::load(s);
        t.status.push_back(screen.valid ? screen.row(6) : "<no snap>");
    }
    return t;
}

// One row of a test table. Each snapshot among the keys needs its own status entry, and a case
// without snapshots gives {}.
struct Case {
    const char* what;
    std::vector<std::string> keys;
    std::string saved;                 // UTF-8
    std::vector<std::string> status;   // UTF-8, one per snap_mark
};

// The trace names the case in a failure message, and as only EXPECT macros are used, a failing
// case does not stop those after it. The status lists are compared whole, so a missing or extra
// entry fails too.
void check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Typed t = type_keys(c.keys);
        EXPECT_EQ(t.run.status, 0) << t.run.err;
        EXPECT_EQ(t.saved, sjis(c.saved)) << utf8(t.saved);
        EXPECT_EQ(t.status, c.status);
    }
}

// A short alias that keeps the tables readable. It copies snap_mark, so it must stay below it:
// globals in one source file are initialized in the order they are defined.
const std::string S = snap_mark;

// Pending romaji show full-width before the closing ＿, and an empty status means that the line is
// closed. Typing kak and Enter saves only か, as the last k never became a syllable.
TEST(KanaLine, EnterInsertsTheKanaAndClosesTheLine) {
    check({
        {"k a Enter", {"\"k\"", S, "\"a\"", S, "Enter", S}, "か", {"ｋ＿", "か＿", ""}},
        {"pending romaji dropped", {"\"kak\"", S, "Enter"}, "か", {"かｋ＿"}},
        {"Ctrl+M as Enter", {"\"ka\"", "Ctrl+M"}, "か", {}},
        {"two lines", {"\"ka\"", "Enter", "\"ki\"", "Enter"}, "かき", {}},
        {"Esc drops it", {"\"ka\"", "Esc", S, "\"i\"", "Enter"}, "い", {""}},
    });
}

// Backspace removes one pending letter if there is one, otherwise a whole kana piece. From kanak
// the first takes the k and leaves かな, the second takes な. Once きゃ is gone the line is closed, so
// the next Backspace deletes the あ already in the document.
TEST(KanaLine, ThreeLetterSyllablesAndTheirBackspace) {
    check({
        {"kya", {"\"ky\"", S, "\"a\"", S, "Enter"}, "きゃ", {"ｋｙ＿", "きゃ＿"}},
        {"Backspace takes きゃ as one piece and closes the line",
         {"\"a\"", "Enter", "\"kya\"", "BS", S, "BS"}, "", {""}},
        {"Backspace takes one romaji", {"\"ky\"", "BS", S, "\"a\"", "Enter"}, "か", {"ｋ＿"}},
        {"Backspace by romaji, then by piece",
         {"\"kanak\"", "BS", S, "BS", S, "\"mi\"", "Enter"}, "かみ", {"かな＿", "か＿"}},
    });
}

// An n becomes ん when the next key cannot continue its syllable: nk gives ん and a pending k, while
// na gives な and nya gives にゃ. In kann the second n already completes ん, so Enter has no n left to
// turn into another one.
TEST(KanaLine, TheNRule) {
    check({
        {"n k a", {"\"nk\"", S, "\"a\"", S, "Enter"}, "んか", {"んｋ＿", "んか＿"}},
        {"n n from the table", {"\"nn\"", S, "Enter"}, "ん", {"ん＿"}},
        {"n before a vowel is な", {"\"na\"", "Enter"}, "な", {}},
        {"a final n shows as typed, Enter makes it ん", {"\"hon\"", S, "Enter"}, "ほん", {"ほｎ＿"}},
        {"nihon Enter", {"\"nihon\"", "Enter"}, "にほん", {}},
        {"a lone n Enter", {"\"n\"", "Enter"}, "ん", {}},
        {"n n Enter gives one ん", {"\"kann\"", "Enter"}, "かん", {}},
        {"a final n after a Backspace", {"\"kany\"", "BS", "Enter"}, "かん", {}},
        {"other pending romaji are still dropped", {"\"kak\"", "Enter"}, "か", {}},
        {"upper-case N is not taken", {"\"NK\"", S, "Enter"}, "ＮＫ", {"ＮＫ＿"}},
        {"a final upper-case N is dropped", {"\"kaN\"", "Enter"}, "か", {}},
        {"n before a digit", {"\"n1\"", S, "Enter"}, "ん１", {"ん１＿"}},
        {"n y a is にゃ, not んや", {"\"nya\"", "Enter"}, "にゃ", {}},
    });
}

// A repeated consonant turns its first letter into っ and leaves the second pending, so kk shows っｋ
// and a completes っか. The っ is a piece of its own, which is why Backspace after kka removes か
// alone.
TEST(KanaLine, TheDoublingRule) {
    check({
        {"k k a", {"\"kk\"", S, "\"a\"", "Enter"}, "っか", {"っｋ＿"}},
        {"t t s u", {"\"ttsu\"", "Enter"}, "っつ", {}},
        {"different case does not double", {"\"kK\"", S, "Enter"}, "ｋＫ", {"ｋＫ＿"}},
        {"Backspace after doubling takes the syllable, leaves っ",
         {"\"kka\"", "BS", S, "Esc"}, "", {"っ＿"}},
    });
}

// A single digit or mark at the start goes into the document by itself once a letter follows:
// after 1 and k the row shows just ｋ, yet １か is saved. With 12k both digits stay in the line and
// the row shows １２ｋ.
TEST(KanaLine, LeadingDigitOrMarkClosesOnALetter) {
    check({
        {"1 k", {"\"1\"", S, "\"k\"", S, "\"a\"", "Enter"}, "１か", {"１＿", "ｋ＿"}},
        {"1 2 k: the second digit clears the rule", {"\"12k\"", S, "\"a\"", "Enter"}, "１２か", {"１２ｋ＿"}},
        {"1 u: U does not close", {"\"1u\"", S, "Enter"}, "１う", {"１う＿"}},
        {"comma", {"\",ka\"", "Enter"}, "、か", {}},
        {"minus", {"\"-a\"", "Enter"}, "ーあ", {}},
        {"full stop", {"\".\"", S, "Enter"}, "。", {"。＿"}},
        {"an exclamation mark does not close", {"\"!ka\"", S, "Enter"}, "！か", {"！か＿"}},
        {"a digit after a mark clears it", {"\"-1ka\"", S, "Enter"}, "ー１か", {"ー１か＿"}},
        {"a digit later in the line does not close", {"\"ka1ki\"", "Enter"}, "か１き", {}},
    });
}

// Tab converts the kana already in the line, and a second Tab converts them back. A letter other
// than u then inserts that line and begins a new one in hiragana, so kata, Tab, ka saves カタか.
TEST(KanaLine, TabSwitchesKatakanaAndClosesOnALetter) {
    check({
        {"k a Tab Tab k", {"\"ka\"", "Tab", S, "Tab", S, "\"k\"", S, "\"a\"", "Enter"}, "かか",
         {"カ＿", "か＿", "ｋ＿"}},
        {"katakana inserted", {"\"kata\"", "Tab", "\"ka\"", "Enter"}, "カタか", {}},
        {"k Tab a: the pending k goes in half-width", {"\"k\"", "Tab", "\"a\"", S, "Enter"}, "kあ", {"あ＿"}},
        {"k a Tab 1: a digit does not close", {"\"ka\"", "Tab", "\"1\"", S, "Enter"}, "カ１", {"カ１＿"}},
        {"u after Tab does not close", {"\"ka\"", "Tab", "\"u\"", S, "Enter"}, "カう", {"カう＿"}},
        {"ゔ becomes ヴ", {"\"vu\"", "Tab", "Enter"}, "ヴ", {}},
    });
}

// Shift+Tab works from the keys typed, not from the kana shown, and Backspace removes those keys
// as well: kaki less one syllable leaves ka, and kyou less its う leaves kyo. The last two cases
// sit on either side of the widening limit.
TEST(KanaLine, ShiftTabInsertsWhatWasTypedFullWidth) {
    check({
        {"a b c Shift+Tab", {"\"abc\"", "ShiftTab", S}, "ａｂｃ", {""}},
        {"after Backspace", {"\"kyou\"", "BS", "ShiftTab"}, "ｋｙｏ", {}},
        {"Backspace of a syllable", {"\"kaki\"", "BS", "ShiftTab"}, "ｋａ", {}},
        {"17 characters widen", {"\"aiueoaiueoaiueoai\"", "ShiftTab"}, "ａｉｕｅｏａｉｕｅｏａｉｕｅｏａｉ", {}},
        {"18 characters go in as typed", {"\"aiueoaiueoaiueoaiu\"", "ShiftTab"}, "aiueoaiueoaiueoaiu", {}},
    });
}

// Letters such as q and x that begin no syllable are kept by Enter, unlike a pending k. The limit
// of 17 characters for widening holds here as it does for Shift+Tab.
TEST(KanaLine, WhatSpellsNothingGoesInAsTyped) {
    std::string seventeen(17, 'q');
    std::string eighteen(18, 'q');
    std::string wide17;
    for (int i = 0; i < 17; ++i) wide17 += "ｑ";
    check({
        {"q and x", {"\"kiqx\"", S, "Enter"}, "きｑｘ", {"きｑｘ＿"}},
        {"17 bytes widen on Enter", {"\"" + seventeen + "\"", "Enter"}, wide17, {}},
        {"18 bytes go in as typed", {"\"" + eighteen + "\"", "Enter"}, eighteen, {}},
    });
}

// A key is shown to be ignored by what follows it: Space after k leaves the k pending, so a still
// completes か.
TEST(KanaLine, KeysThatDoNothingInsideTheLine) {
    check({
        {"space with only pending romaji", {"\"k\"", "Space", S, "\"a\"", "Enter"}, "か", {"ｋ＿"}},
        {"function and cursor keys", {"\"ka\"", "F5", "Left", "Del", "Ctrl+T", S, "Enter"}, "か", {"か＿"}},
        {"Tab outside the line is a TAB", {"Tab", "\"a\"", "Enter"}, "\tあ", {}},
        {"space outside the line is a space", {"\"a\"", "Enter", "Space", "\"i\"", "Enter"}, "あ い", {}},
        // Bytes beyond ASCII (Alt+keypad) are no romaji: a lone lead byte
        // must not reach the text, nor a half-width katakana letter the kana.
        {"a lead byte", {"\"ka\"", "key:00:82", S, "\"i\"", "Enter"}, "かい", {"か＿"}},
        {"half-width katakana and DEL", {"\"ka\"", "key:00:B1", "key:0E:7F", "Enter"}, "か", {}},
        // An input method types a double-byte character as its two bytes at
        // once: the line goes in as shown, with a final n as ん, then the
        // character.
        {"a double-byte character", {"\"kan\"", "{ key:00:93 key:00:FA }", S, "\"i\"", "Enter"}, "かん日い", {""}},
        {"a lead byte and Enter typed at once", {"\"ka\"", "{ key:00:82 Enter }", S, "\"i\"", "Enter"}, "かい", {""}},
    });
}

// 18 つ spelled tsu and a pending ts make 38 bytes, a full line: a key that
// adds to it first inserts it as shown; every other key acts as on any line.
TEST(KanaLine, AFullLineIsInsertedNotDropped) {
    // Each つ takes 2 bytes in the line, so 18 of them make 36 and the pending ts brings it to 38.
    // In these UTF-8 strings a kana takes 3 bytes, hence substr(0, 17 * 3) for 17 kana.
    std::string tsu18, kana18, kata18;
    for (int i = 0; i < 18; ++i) {
        tsu18 += "tsu";
        kana18 += "つ";
        kata18 += "ツ";
    }
    const std::string full = "\"" + tsu18 + "ts\"";
    // Eighteen あ make 36 bytes, which leaves room to reach 37 with one pending letter. The line is
    // not yet full then, so a after j still completes じゃ in place and takes it to 40 bytes.
    std::string a18(18, 'a'), aa18;
    for (int i = 0; i < 18; ++i) aa18 += "あ";
    // 19 kana, 38 bytes, nothing pending.
    const std::string sentence = "\"kyouryokoudenwajidoushashinbunn\"";
    const std::string sentence_kana = "きょうりょこうでんわじどうしゃしんぶん";
    check({
        {"38 bytes, then a letter: the line as shown, then the letter's kana",
         {full, S, "\"a\"", S, "Enter"}, kana18 + "tsあ", {kana18 + "ｔｓ＿", "あ＿"}},
        {"38 bytes, then a digit", {full, "\"1\"", S, "Enter"}, kana18 + "ts１", {"１＿"}},
        {"38 bytes, then Enter: the kana, the pending romaji dropped", {full, "Enter", S, "\"i\"", "Enter"},
         kana18 + "い", {""}},
        {"38 bytes, then Esc drops it", {full, "Esc", S, "\"i\"", "Enter"}, "い", {""}},
        {"38 bytes, then Backspace", {full, "BS", S, "BS", "BS", S, "Enter"}, kana18.substr(0, 17 * 3),
         {kana18 + "ｔ＿", kana18.substr(0, 17 * 3) + "＿"}},
        {"38 bytes, then Tab", {full, "Tab", S, "Enter"}, kata18, {kata18 + "ｔｓ＿"}},
        {"38 bytes, then Shift+Tab: all 56 keys as typed", {full, "ShiftTab"}, tsu18 + "ts", {}},
        {"38 bytes, keys the line does not take", {full, "F5", "Left", "Ctrl+T", S, "Enter"}, kana18,
         {kana18 + "ｔｓ＿"}},
        {"19 kana, then Enter", {sentence, S, "Enter"}, sentence_kana, {sentence_kana + "＿"}},
        {"19 kana, then more", {sentence, "\"wokaimashita.\"", "Enter"}, sentence_kana + "をかいました。", {}},
        {"37 bytes, then j a: 40 bytes, all inserted", {"\"" + a18 + "j\"", S, "\"a\"", S, "Enter"},
         aa18 + "じゃ", {aa18 + "ｊ＿", aa18 + "じゃ＿"}},
        {"37 bytes and a final n: Enter inserts the ん", {"\"" + a18 + "n\"", "Enter"}, aa18 + "ん", {}},
        {"18 kana still go in", {"\"" + a18 + "\"", "Enter"}, aa18, {}},
    });
}

// A long text typed in one go arrives whole, one full line after another.
TEST(KanaLine, ALongTextTypedInOneGo) {
    // The lengths force several full lines: 60 か are 120 bytes, or three lines of 19 kana and a
    // last one of 3. The 100 q stay half-width because every stretch inserted, 38, 38 and 24, is
    // longer than 17.
    std::string ka60, kana60, q100(100, 'q'), one60, wide60;
    for (int i = 0; i < 60; ++i) {
        ka60 += "ka";
        kana60 += "か";
        one60 += "1";
        wide60 += "１";
    }
    check({
        {"60 か", {"\"" + ka60 + "\"", "Enter"}, kana60, {}},
        {"100 q", {"\"" + q100 + "\"", "Enter"}, q100, {}},
        {"60 digits", {"\"" + one60 + "\"", "Enter"}, wide60, {}},
    });
}

TEST(KanaLine, InsertionRefusedAtTheDocumentLimit) {
    // One byte below the limit of 16000, so a two-byte kana is refused while a single half-width
    // byte would still fit.
    const std::string full_text(15999, 'x');
    const std::string limit = "★作成限界です★（Ｐｒｅｓｓ　ａ　ｋｅｙ）";
    // Has no saved field, since every case here expects the document to stay as it was.
    struct LimitCase {
        const char* what;
        std::vector<std::string> keys;
        std::vector<std::string> status;
    };
    // The key after a limit message only dismisses it: z leaves the status empty and types
    // nothing. The Shift+Tab case ends with z for that reason, so that F2 is not used up by the
    // message.
    const std::vector<LimitCase> cases = {
        {"Enter", {"\"ka\"", "Enter", S, "\"z\"", S}, {limit, ""}},
        {"Shift+Tab", {"\"ab\"", "ShiftTab", S, "\"z\""}, {limit}},
        {"close on a letter: the line starts afresh",
         {"\"1k\"", S, "\"z\"", S, "\"a\"", S, "Esc"}, {limit, "ｋ＿", "か＿"}},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Typed t = type_keys(c.keys, &full_text);
        EXPECT_EQ(t.run.status, 0) << t.run.err;
        EXPECT_EQ(t.saved, full_text);
        EXPECT_EQ(t.status, c.status);
    }
    // A full line meets a full document: the message shows, the document
    // keeps its bytes, the letter begins the next line.
    {
        std::string tsu18;
        for (int i = 0; i < 18; ++i) tsu18 += "tsu";
        // The a that met the full line is not lost: once z has dismissed the message, the row
        // shows あ as the start of a new line, which Esc then drops.
        Typed t = type_keys({"\"" + tsu18 + "ts\"", "\"a\"", S, "\"z\"", S, "Esc"}, &full_text);
        EXPECT_EQ(t.saved, full_text);
        EXPECT_EQ(t.status, (std::vector<std::string>{limit, "あ＿"}));
    }
    // Room for exactly the full line: it fills the document to 16000 bytes,
    // and the next kana no longer fit.
    {
        const std::string text(16000 - 38, 'x');
        std::string ka19, kana19;
        for (int i = 0; i < 19; ++i) {
            ka19 += "ka";
            kana19 += "か";
        }
        // The last a inserts the 19 か first, bringing the document to exactly 16000 bytes, and
        // then starts a line of its own. Enter tries to insert that あ and is refused. The kana
        // come before the text because the cursor starts at the top.
        Typed t = type_keys({"\"" + ka19 + "a\"", "Enter", S, "\"z\""}, &text);
        EXPECT_EQ(t.saved, sjis(kana19) + text);
        EXPECT_EQ(t.status, std::vector<std::string>{limit});
    }
    // One byte of room: a half-width k after Tab fits, あ does not.
    Typed t = type_keys({"\"k\"", "Tab", "\"a\"", "Enter", S, "\"z\""}, &full_text);
    // The k goes in when a closes the converted line, filling the last free byte. The あ needs two,
    // so Enter brings up the message.
    EXPECT_EQ(t.saved, "k" + full_text);
    EXPECT_EQ(t.status, std::vector<std::string>{limit});
}

}  // namespace
