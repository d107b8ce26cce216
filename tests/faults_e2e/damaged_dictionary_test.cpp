// Dictionaries cut short or unusable, through the real program: a jisyo.dic
// that cannot be opened ends the start-up with its message; one cut at any
// point offers what is left whole before the cut and nothing after it, and
// learning never makes the file longer or touches it outside the line
// learned on.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

// かんじ has a continuation line; にほん is the only line of a second
// stretch.
Dictionary fixture() {
    return make_dictionary({
        "かんじ /漢字/感じ/",
        "かんじ /幹事/",
        "かんじょう /感情/",
        "にほん /日本/二本/",
    });
}

// Where text (UTF-8) begins in the fixture's jisyo.dic.
size_t at(const std::string& utf8_text) {
    size_t p = fixture().dic.find(sjis(utf8_text));
    EXPECT_NE(p, std::string::npos) << utf8_text;
    return p;
}

// Just after its first occurrence.
size_t after(const std::string& utf8_text) { return at(utf8_text) + sjis(utf8_text).size(); }

struct CutCase {
    const char* what;
    size_t dic_bytes;                     // jisyo.dic cut to this length
    std::vector<std::string> kanji_walk;  // status row after each of four spaces on かんじ
    std::string nihon;                    // status row after one space on にほん
};

std::vector<CutCase> cut_cases() {
    const std::string u = "＿";
    const size_t whole = fixture().dic.size();
    return {
        {"whole", whole, {"漢字" + u, "感じ" + u, "幹事" + u, "かんじ" + u}, "日本" + u},
        {"before the second stretch", at("にほん"), {"漢字" + u, "感じ" + u, "幹事" + u, "かんじ" + u}, "にほん" + u},
        {"inside the second stretch, in a candidate", after("にほん /日本/二"),
         {"漢字" + u, "感じ" + u, "幹事" + u, "かんじ" + u}, "日本" + u},
        {"inside the second stretch, after its first slash", after("にほん /"),
         {"漢字" + u, "感じ" + u, "幹事" + u, "かんじ" + u}, "にほん" + u},
        {"before the continuation line", at("かんじ /幹事/"), {"漢字" + u, "感じ" + u, "かんじ" + u, "漢字" + u},
         "にほん" + u},
        {"inside the continuation line", after("かんじ /幹"), {"漢字" + u, "感じ" + u, "かんじ" + u, "漢字" + u},
         "にほん" + u},
        {"just before the first line's LF", after("かんじ /漢字/感じ/"),
         {"漢字" + u, "感じ" + u, "かんじ" + u, "漢字" + u}, "にほん" + u},
        {"between the bytes of a character", after("かんじ /漢字/") + 1,
         {"漢字" + u, "かんじ" + u, "漢字" + u, "かんじ" + u}, "にほん" + u},
        {"right after the first reading", after("かんじ "), {"かんじ" + u, "かんじ" + u, "かんじ" + u, "かんじ" + u},
         "にほん" + u},
        {"to one byte", 1, {"かんじ" + u, "かんじ" + u, "かんじ" + u, "かんじ" + u}, "にほん" + u},
        {"to nothing", 0, {"かんじ" + u, "かんじ" + u, "かんじ" + u, "かんじ" + u}, "にほん" + u},
    };
}

std::string strip_mark(const std::string& status) {
    const std::string u = "＿";
    return status.size() >= u.size() && status.compare(status.size() - u.size(), u.size(), u) == 0
               ? status.substr(0, status.size() - u.size())
               : status;
}

TEST(DamagedDictionary, CutDictionaryOffersWhatIsLeftWhole) {
    for (const CutCase& c : cut_cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        Dictionary d = fixture();
        d.dic.resize(c.dic_bytes);
        m.install_dictionary(d);
        std::string script = "\"kanji\"";
        for (int k = 0; k < 4; ++k) script += " Space snap:" + m.root() + "/k" + std::to_string(k) + ".pbm";
        script += " Enter \"nihonn\" Space snap:" + m.root() + "/n.pbm Enter F2 \"y\" F3";
        RunResult r = m.run({"DOC.TXT"}, script);
        EXPECT_EQ(r.status, 0) << r.describe();
        std::vector<std::string> walk;
        for (int k = 0; k < 4; ++k) walk.push_back(Screen::load(m.root() + "/k" + std::to_string(k) + ".pbm").row(6));
        EXPECT_EQ(walk, c.kanji_walk);
        std::string nihon = Screen::load(m.root() + "/n.pbm").row(6);
        EXPECT_EQ(nihon, c.nihon);
        EXPECT_EQ(m.read("DOC.TXT"), sjis(strip_mark(c.kanji_walk.back()) + strip_mark(c.nihon)));
        EXPECT_EQ(m.read("c:\\dic\\jisyo.dic"), d.dic);   // learning is off
    }
}

// With learning on, the second candidate of かんじ is committed: the line
// it came from is rewritten in place when the file holds it whole, and the
// file keeps its length and every other byte.
TEST(DamagedDictionary, LearningOnACutDictionaryNeverGrowsIt) {
    // Whole up to its last "/": a line the file ends in without a LF is
    // learned on too.
    const std::string first_line = sjis("かんじ /漢字/感じ/");
    const std::string learned_line = sjis("かんじ /感じ/漢字/");
    for (const CutCase& c : cut_cases()) {
        SCOPED_TRACE(c.what);
        Machine m;
        Dictionary d = fixture();
        d.dic.resize(c.dic_bytes);
        m.install_dictionary(d);
        RunResult r = m.run({"DOC.TXT"}, "F4 \"kanji\" Space Space Enter \"nihonn\" Space Space Enter F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        std::string want = d.dic;
        if (want.compare(0, first_line.size(), first_line) == 0) want.replace(0, first_line.size(), learned_line);
        // にほん: its second candidate 二本 is offered only when the file
        // holds it whole, and then its line is learned on.
        const size_t nihon_at = at("にほん");
        const std::string nihon_line = sjis("にほん /日本/二本/");
        if (d.dic.size() >= nihon_at + nihon_line.size())
            want.replace(nihon_at, nihon_line.size(), sjis("にほん /二本/日本/"));
        std::string after = m.read("c:\\dic\\jisyo.dic");
        EXPECT_EQ(after.size(), d.dic.size());
        EXPECT_EQ(after, want) << utf8(after);
    }
}

// An index cut short: the records it still holds whole are used, and a key
// whose end record was cut off has no stretch.
TEST(DamagedDictionary, IndexCutShort) {
    struct Case {
        const char* what;
        size_t idx_bytes;
        std::string kanji;   // status row after one space
        std::string nihon;
    };
    // Records: か, に, the end record.
    const std::vector<Case> cases = {
        {"whole", 18, "漢字＿", "日本＿"},
        {"inside the end record", 15, "漢字＿", "にほん＿"},
        {"after the first record", 6, "かんじ＿", "にほん＿"},
        {"inside the first record", 4, "かんじ＿", "にほん＿"},
        {"to nothing", 0, "かんじ＿", "にほん＿"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        Dictionary d = fixture();
        ASSERT_EQ(d.idx.size(), 18u);
        d.idx.resize(c.idx_bytes);
        m.install_dictionary(d);
        const std::string k = m.root() + "/k.pbm", n = m.root() + "/n.pbm";
        RunResult r = m.run({"DOC.TXT"}, "F4 \"kanji\" Space snap:" + k + " Space Enter \"nihonn\" Space snap:" + n +
                                             " Space Enter F3 \"n\"");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(Screen::load(k).row(6), c.kanji);
        EXPECT_EQ(Screen::load(n).row(6), c.nihon);
        EXPECT_EQ(m.read("c:\\dic\\jisyo.dic").size(), d.dic.size());
    }
}

// A jisyo.dic that cannot be opened for update is missing: its message and
// status, before the display leaves text mode.
TEST(DamagedDictionary, DictionaryThatCannotBeOpenedForUpdate) {
    struct Case {
        const char* what;
        std::function<void(Machine&)> damage;
    };
    const std::vector<Case> cases = {
        {"missing on every drive", [](Machine& m) { m.remove("c:\\dic\\jisyo.dic"); }},
        {"read-only", [](Machine& m) { ::chmod(m.host("c:\\dic\\jisyo.dic").c_str(), 0444); }},
        {"a folder",
         [](Machine& m) {
             m.remove("c:\\dic\\jisyo.dic");
             std::filesystem::create_directories(m.host("c:\\dic") + "/jisyo.dic");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        c.damage(m);
        RunResult r = m.run({"DOC.TXT"}, "F3");
        EXPECT_EQ(r.out, "ERROR --- cannot open JISYO.DIC !!\n");
        EXPECT_EQ(r.status, 255);
        EXPECT_EQ(std::count(r.trace.begin(), r.trace.end(), "mode 5"), 0);
        EXPECT_FALSE(m.exists("DOC.TXT"));
    }
}

}  // namespace
