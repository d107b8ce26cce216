// Every answer to the save prompt of F2 and the quit prompt of F3.
#include <gtest/gtest.h>

#include <string>

#include "document_e2e/document_support.h"

namespace {

const std::string save_question = "テキストを保存しますか？" + full_width("(y/n/Esc)");
const std::string quit_question = "修正テキストを保存しますか？" + full_width("(y/n/Esc)");

struct PromptCase {
    const char* answer;    // keys typed after the prompt, then the snapshot
    bool saved;
    const char* status;    // "prompt" when the prompt must still be showing, else "" (blank)
};

// F2 on a new document holding "ab": after the answer the snapshot, then
// whatever quits (F3 asks when the save did not happen).
TEST(Prompts, SaveAnswers) {
    const PromptCase cases[] = {
        {"\"y\"", true, ""},  {"\"Y\"", true, ""},  {"\"n\"", false, ""},
        {"\"N\"", false, ""}, {"Esc", false, ""},   {"\"x\"", false, "prompt"},
        {"Enter", false, "prompt"}, {"{ \"x\" \"y\" }", false, "prompt"},
    };
    for (const PromptCase& c : cases) {
        Machine m;
        Snaps snap(m);
        std::string quit = c.saved ? "F3" : std::string(c.status) == "prompt" ? "Esc F3 \"n\"" : "F3 \"n\"";
        RunResult r = m.run({"NEW.TXT"}, "F10 \"ab\" F2" + snap.at("asked") + c.answer + snap.at("after") + quit);
        EXPECT_EQ(r.status, 0) << c.answer << r.err;
        EXPECT_EQ(snap["asked"].row(6), save_question) << c.answer;
        EXPECT_EQ(snap["after"].row(6), std::string(c.status) == "prompt" ? save_question : "") << c.answer;
        EXPECT_EQ(m.exists("NEW.TXT"), c.saved) << c.answer;
        if (c.saved) {
            EXPECT_EQ(m.read("NEW.TXT"), "ab") << c.answer;
        }
        EXPECT_EQ(snap["after"].row(0), full_width("ab") + "¶") << c.answer;
    }
}

// F2 asks even when nothing changed.
TEST(Prompts, SaveAsksOnAnUnchangedDocument) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", "old\r\n");
    RunResult r = m.run({"MEMO.TXT"}, "F2" + snap.at("asked") + "\"n\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["asked"].row(6), save_question);
}

struct QuitCase {
    const char* keys;     // after F3
    bool saved;
};

TEST(Prompts, QuitAnswers) {
    const QuitCase cases[] = {
        {"\"y\"", true},
        {"\"Y\"", true},
        {"\"n\"", false},
        {"\"N\"", false},
        {"\"x\" \"n\"", false},
        {"{ \"x\" \"y\" } \"n\"", false},     // the y typed ahead is dropped
        {"\"x\" \"y\"", true},
    };
    for (const QuitCase& c : cases) {
        Machine m;
        m.write("MEMO.TXT", "old");
        RunResult r = m.run({"MEMO.TXT"}, std::string("F10 \"X\" F3 ") + c.keys);
        EXPECT_EQ(r.status, 0) << c.keys << r.err;
        EXPECT_EQ(m.read("MEMO.TXT"), c.saved ? "Xold" : "old") << c.keys;
    }
}

// Esc goes back to the document, still modified: the next F3 asks again.
TEST(Prompts, QuitEscKeepsEditing) {
    Machine m;
    Snaps snap(m);
    m.write("MEMO.TXT", "old");
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"X\" F3" + snap.at("asked") + "Esc" + snap.at("back") + "\"Y\" F3" +
                                          snap.at("again") + "\"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["asked"].row(6), quit_question);
    EXPECT_EQ(snap["back"].row(6), "");
    EXPECT_EQ(snap["again"].row(6), quit_question);
    EXPECT_EQ(m.read("MEMO.TXT"), "XYold");
}

// Unchanged, or saved since the last change: F3 quits without asking (a
// prompt would wait for a key the script does not have).
TEST(Prompts, QuitWithoutChangesDoesNotAsk) {
    Machine m;
    m.write("MEMO.TXT", "old");
    RunResult r = m.run({"MEMO.TXT"}, "F3");
    EXPECT_EQ(r.status, 0) << r.err;
    r = m.run({"MEMO.TXT"}, "F10 \"X\" F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(m.read("MEMO.TXT"), "Xold");
}

}  // namespace
