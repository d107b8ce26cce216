// Prediction (F5): the words offered on the status row after the
// composition and after a commit, a word taken by its digit, the words
// learned lately first, the state kept across runs, and a missing or
// damaged jisyo.prd.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

// か has a line of its best words; かい and かな are scanned by rank.
std::string tiny_prediction() {
    return make_prediction(
        {"か\t/仮名 かな/会議 かいぎ/", "かいぎ 会議 J", "かいしゃ 会社 H", "かいだん 階段 C", "かな 仮名 D",
         "かなしい 悲しい F", "かな かな Z"},
        {"会社\t/の の/に に/", "の\t/会議 かいぎ/"});
}

struct Typed {
    RunResult run;
    std::string saved;                 // UTF-8
    std::vector<std::string> status;   // row 6 at each SNAP, UTF-8
    std::vector<std::string> rows;     // rows 0-5 at the first SNAP
};

// Types the script ("SNAP" marks where the screen is read) into a new
// document and saves it.
Typed type(Machine& m, const std::string& keys) {
    std::string script;
    std::vector<std::string> snaps;
    size_t from = 0;
    for (size_t at; (at = keys.find("SNAP", from)) != std::string::npos; from = at + 4) {
        snaps.push_back(m.root() + "/snap" + std::to_string(snaps.size()) + ".pbm");
        script += keys.substr(from, at - from) + "snap:" + snaps.back();
    }
    script += keys.substr(from);
    Typed t;
    t.run = m.run({"PRED.TXT"}, script + " F2 \"y\" F3");
    if (m.exists("PRED.TXT")) t.saved = utf8(m.read("PRED.TXT"));
    for (size_t i = 0; i < snaps.size(); ++i) {
        Screen s = Screen::load(snaps[i]);
        t.status.push_back(s.valid ? s.row(6) : "(no snapshot)");
        if (i == 0)
            for (int r = 0; r < 6; ++r) t.rows.push_back(s.valid ? s.row(r) : "");
    }
    return t;
}

class Prediction : public ::testing::Test {
protected:
    void SetUp() override { m.write("c:\\dic\\jisyo.prd", tiny_prediction()); }
    Machine m;
};

TEST_F(Prediction, RowsOfferedAndTaken) {
    struct Case {
        const char* what;
        std::string keys;
        std::vector<std::string> status;
        std::string saved;
    };
    const std::vector<Case> cases = {
        {"off: the composition as ever", "\"ka\" SNAP Enter", {"か＿"}, "か"},
        {"a first kana's line of best words", "F5 \"ka\" SNAP Enter", {"か＿１仮名２会議"}, "か"},
        {"words by rank, the kana as typed left out", "F5 \"kai\" SNAP \"na\" SNAP Esc",
         {"かい＿１会議２会社３階段", "かいな＿"}, ""},
        {"a digit takes the word, and the words after it are offered", "F5 \"kai\" \"2\" SNAP \"1\" SNAP Enter",
         {"１の２に", "１会議"}, "会社の\r\n"},
        {"any other key puts the next words away", "F5 \"kai\" \"2\" Left SNAP \"1\" Enter", {""}, "会１社"},
        {"a digit with no row up stays a digit", "F5 \"1\" SNAP Enter", {"１＿"}, "１"},
        {"a conversion as ever; Enter commits it", "F5 \"kana\" Space SNAP Enter", {"仮名＿"}, "仮名"},
        {"a word taken lately comes first", "F5 \"kai\" \"3\" Esc \"ka\" SNAP Esc", {"か＿１階段２仮名３会議"},
         "階段"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine fresh;
        fresh.write("c:\\dic\\jisyo.prd", tiny_prediction());
        Typed t = type(fresh, c.keys);
        EXPECT_EQ(t.run.status, 0) << t.run.describe();
        EXPECT_EQ(t.status, c.status);
        std::string saved = t.saved;
        // A new document ends with the line end Enter typed, if any.
        EXPECT_EQ(saved, c.saved);
    }
}

TEST_F(Prediction, TheRowNeverCoversTheCursorsLine) {
    // Six full lines: the cursor on the window's last row.
    std::string doc;
    for (int i = 0; i < 6; ++i) doc += "line" + std::to_string(i) + "\r\n";
    m.write("PRED.TXT", doc);
    Typed t = type(m, "Ctrl+E F5 \"kai\" SNAP \"1\"");
    EXPECT_EQ(t.run.status, 0) << t.run.describe();
    ASSERT_EQ(t.status.size(), 1u);
    EXPECT_EQ(t.status[0], "かい＿１会議２会社３階段");
    // The window shows lines 1 to 5 and, on its last row, the cursor's
    // empty line, all as they were.
    for (int r = 0; r < 5; ++r) EXPECT_EQ(t.rows[r], full_width("line" + std::to_string(r + 1)) + "¶") << r;
    EXPECT_EQ(t.rows[5], "¶");
    EXPECT_EQ(t.saved, doc + "会議");
}

TEST_F(Prediction, TheStateIsKeptAcrossRuns) {
    Typed first = type(m, "F5 SNAP");
    EXPECT_EQ(first.status, std::vector<std::string>{"【予測ＯＮ】"});
    EXPECT_EQ(m.read("c:\\dic\\predict.cfg"), "1");
    m.remove("PRED.TXT");
    Typed second = type(m, "\"ka\" SNAP Esc F5 SNAP");
    EXPECT_EQ(second.status, (std::vector<std::string>{"か＿１仮名２会議", "【予測ＯＦＦ】"}));
    EXPECT_EQ(m.read("c:\\dic\\predict.cfg"), "0");
}

TEST_F(Prediction, LearningKeepsTheWordsUsedLately) {
    // Learning off: the word comes first for the rest of the run only.
    Typed off = type(m, "F5 \"kai\" \"3\" F3 \"n\"");
    EXPECT_FALSE(m.exists("c:\\dic\\jisyo.rcn"));
    Typed later = type(m, "\"ka\" SNAP Esc");
    EXPECT_EQ(later.status, std::vector<std::string>{"か＿１仮名２会議"});
    // Learning on: kept for the next run.  階段 now comes first, so 2 is
    // 会議, which then comes before it.
    Typed on = type(m, "F4 \"kai\" \"3\" Enter \"kai\" \"2\" F3 \"n\"");
    EXPECT_EQ(utf8(m.read("c:\\dic\\jisyo.rcn")), "会議 かいぎ\n階段 かいだん\n");
    Typed next = type(m, "\"ka\" SNAP Esc");
    EXPECT_EQ(next.status, std::vector<std::string>{"か＿１会議２階段３仮名"});
}

TEST_F(Prediction, AMissingOrDamagedFileLeavesItOff) {
    struct Case {
        const char* what;
        bool present;
        std::string bytes;
        std::string message;
    };
    std::string cut = tiny_prediction();
    cut.resize(cut.size() - 3);
    std::string wrong_mark = tiny_prediction();
    wrong_mark[0] = 'X';
    const std::vector<Case> cases = {
        {"missing", false, "", "【予測辞書がありません】"},
        {"not a prediction file", true, "garbage", "【予測辞書が壊れています】"},
        {"a wrong mark", true, wrong_mark, "【予測辞書が壊れています】"},
        {"cut short", true, cut, "【予測辞書が壊れています】"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine fresh;
        if (c.present) fresh.write("c:\\dic\\jisyo.prd", c.bytes);
        Typed t = type(fresh, "F5 SNAP \"kana\" SNAP Space Enter");
        EXPECT_EQ(t.run.status, 0) << t.run.describe();
        EXPECT_EQ(t.status, (std::vector<std::string>{c.message, "かな＿"}));
        EXPECT_EQ(t.saved, "仮名");
        EXPECT_FALSE(fresh.exists("c:\\dic\\predict.cfg"));
    }
    // Remembered on, the file damaged since: the start says so, and typing
    // goes on without rows.
    Machine later;
    later.write("c:\\dic\\predict.cfg", "1");
    later.write("c:\\dic\\jisyo.prd", "garbage");
    Typed t = type(later, "SNAP \"ka\" SNAP Enter");
    EXPECT_EQ(t.status, (std::vector<std::string>{"【予測辞書が壊れています】", "か＿"}));
    EXPECT_EQ(t.saved, "か");
}

}  // namespace
