// A committed candidate moves to the front of its line: in the window, and
// with learning on in jisyo.dic, at the line's place and at the same length.
#include "dictionary_fixture.h"

namespace {

class Learning : public DictionaryTest {
protected:
    // Takes the candidate from the walk of reading, then learns it.
    void commit(const std::string& utf8_reading, const std::string& utf8_candidate) {
        std::string r = sjis(utf8_reading);
        std::string want = sjis(utf8_candidate);
        for (char* c = get_candidate(r.c_str(), first_candidate); c;
             c = get_candidate(r.c_str(), following_candidate)) {
            if (want == c) {
                // Learning happens while the walk still stands on this candidate, because the line
                // to reorder is the one the last look-up left in WindowState.line_pos.
                learn_candidate(c);
                return;
            }
        }
        ADD_FAILURE() << "no candidate " << utf8_candidate << " for " << utf8_reading;
    }
    // d.dic with the line of reading replaced (same length).
    static std::string with_line(const Dictionary& d, const std::string& utf8_old,
                                 const std::string& utf8_new) {
        std::string old_line = sjis(utf8_old), new_line = sjis(utf8_new);
        EXPECT_EQ(old_line.size(), new_line.size());
        std::string out = d.dic;
        size_t at = out.find(old_line);
        EXPECT_NE(at, std::string::npos);
        // EXPECT_NE does not stop the function, and replace at npos would throw std::out_of_range.
        if (at != std::string::npos) out.replace(at, old_line.size(), new_line);
        return out;
    }
};

TEST_F(Learning, CandidateMovesToTheFrontOfItsLineInTheWindow) {
    struct Case {
        const char* line;
        const char* reading;
        const char* committed;
        const char* after;
    };
    // The other candidates keep their order: committing C turns A, B, C into C, A, B, not into a
    // swap with A. In /XY/Y/ the Y that ends XY must not be taken for the field Y.
    const std::vector<Case> cases = {
        {"かく /A/B/C/", "かく", "C", "かく /C/A/B/"},
        {"かく /A/B/C/", "かく", "B", "かく /B/A/C/"},
        {"かく /A/B/C/", "かく", "A", "かく /A/B/C/"},
        {"かく /XY/Y/", "かく", "Y", "かく /Y/XY/"},
        {"かく /角/書く/画く/", "かく", "画く", "かく /画く/角/書く/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.committed);
        Dictionary d = open_lines({"かき /柿/", c.line, "かくご /覚悟/"});
        commit(c.reading, c.committed);
        // All three lines begin with か and so form one stretch, which lets the window be compared
        // with the whole dictionary.
        EXPECT_EQ(window(), with_line(d, c.line, c.after));
        EXPECT_EQ(dic_on_disk(), d.dic);   // learning is off
    }
}

// The walk runs over both lines of かき, but the move stays inside the line that holds the
// candidate: 下記 comes third, ahead of 夏期 and still after 柿 and 牡蠣.
TEST_F(Learning, ContinuationLineIsTheOneReordered) {
    Dictionary d = open_lines({"かき /柿/牡蠣/", "かき /夏期/下記/", "かきん /課金/"});
    commit("かき", "下記");
    std::string want = with_line(d, "かき /夏期/下記/", "かき /下記/夏期/");
    EXPECT_EQ(window(), want);
    EXPECT_EQ(walk_all("かき"), (std::vector<std::string>{"柿", "牡蠣", "下記", "夏期"}));
}

TEST_F(Learning, WithLearningOnOnlyTheLineChangesOnDisk) {
    Dictionary d = open_lines({"かき /柿/", "かく /A/B/C/", "かくご /覚悟/", "にほん /日本/二本/"});
    EditorFlags.learning = 1;
    commit("かく", "C");
    std::string disk = dic_on_disk();
    EXPECT_EQ(disk.size(), d.dic.size());
    EXPECT_EQ(disk, with_line(d, "かく /A/B/C/", "かく /C/A/B/"));
    // And once more on a line of another stretch.
    commit("にほん", "二本");
    // The file already holds the first change, so the expected text is built from disk and not
    // from d. with_line uses only the dic member, so the index is left empty.
    EXPECT_EQ(dic_on_disk(), with_line(Dictionary{"", disk}, "にほん /日本/二本/", "にほん /二本/日本/"));
}

// Walking にほん loads another stretch into the window, so the reordered line is lost and the next
// look-up of かく reads the old order from the file.
TEST_F(Learning, WithLearningOffTheOldOrderComesBackAfterAnotherStretch) {
    open_lines({"かく /A/B/C/", "にほん /日本/"});
    commit("かく", "C");
    EXPECT_EQ(walk_all("かく"), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(walk_all("にほん"), (std::vector<std::string>{"日本"}));
    EXPECT_EQ(walk_all("かく"), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(Learning, WithLearningOnTheOrderLastsPastAnotherStretch) {
    open_lines({"かく /A/B/C/", "にほん /日本/"});
    EditorFlags.learning = 1;
    commit("かく", "B");
    EXPECT_EQ(walk_all("にほん"), (std::vector<std::string>{"日本"}));
    EXPECT_EQ(walk_all("かく"), (std::vector<std::string>{"B", "A", "C"}));
}

TEST_F(Learning, CandidateNotStandingAsAWholeFieldChangesNothing) {
    Dictionary d = open_lines({"かく /AB/C/"});
    EditorFlags.learning = 1;
    // The look-up puts the line of かく in the window for learn_candidate to work on. B is the tail
    // of the field AB and A its head, so neither has a slash on both sides.
    ASSERT_NE(get_candidate(sjis("かく").c_str(), first_candidate), nullptr);
    learn_candidate("B");
    learn_candidate("A");
    EXPECT_EQ(window(), d.dic);
    EXPECT_EQ(dic_on_disk(), d.dic);
}

TEST_F(Learning, NothingIsWrittenWhenTheWindowNoLongerHoldsTheLineAtItsPlace) {
    Dictionary d = open_lines({"かき /柿/牡蠣/", "かく /A/B/C/"});
    EditorFlags.learning = 1;
    std::string r = sjis("かく");
    ASSERT_NE(get_candidate(r.c_str(), first_candidate), nullptr);
    // A read since then moved line_pos to another line.
    WindowState.line_pos = 0;
    // Offset 0 is the line of かき, which has no candidate B. Learning is on, so a write would show
    // in the file.
    learn_candidate("B");
    EXPECT_EQ(window(), d.dic);
    EXPECT_EQ(dic_on_disk(), d.dic);
}

}  // namespace
