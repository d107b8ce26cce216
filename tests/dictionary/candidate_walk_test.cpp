// Walking the candidates of a reading: first, following across the lines
// of the same reading, previous within a line.
#include "dictionary_fixture.h"

namespace {

using Walk = std::vector<std::string>;

class CandidateWalk : public DictionaryTest {};

TEST_F(CandidateWalk, CandidatesOfOneLine) {
    open_lines({"かんじ /漢字/感じ/幹事/", "かんじゃ /患者/"});
    EXPECT_EQ(walk_all("かんじ"), (Walk{"漢字", "感じ", "幹事"}));
    EXPECT_EQ(walk_all("かんじゃ"), (Walk{"患者"}));
    EXPECT_EQ(walk_all("かん"), Walk{});
}

TEST_F(CandidateWalk, ContinuationLinesOfTheSameReading) {
    open_lines({"かき /柿/牡蠣/", "かき /夏期/", "かき /下記/火器/", "かきん /課金/"});
    EXPECT_EQ(walk_all("かき"), (Walk{"柿", "牡蠣", "夏期", "下記", "火器"}));
}

TEST_F(CandidateWalk, NextLineOfAnotherReadingEndsTheWalk) {
    // かき is a prefix of かきん, but the byte after it is no space.
    open_lines({"かき /柿/", "かきん /課金/", "き /木/"});
    EXPECT_EQ(walk_all("かき"), (Walk{"柿"}));
    // The last line of the window: nothing follows it.
    EXPECT_EQ(walk_all("き"), (Walk{"木"}));
}

TEST_F(CandidateWalk, PreviousStaysOnTheFirstAndStepsBackOtherwise) {
    open_lines({"かく /書く/描く/核/格/", "かく /画/"});
    std::string r = sjis("かく");
    ASSERT_NE(get_candidate(r.c_str(), first_candidate), nullptr);
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "書く");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), following_candidate)), "描く");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), following_candidate)), "核");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "描く");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "書く");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "書く");
    // On a continuation line the walk back stops at that line's first.
    get_candidate(r.c_str(), following_candidate);
    get_candidate(r.c_str(), following_candidate);
    get_candidate(r.c_str(), following_candidate);
    EXPECT_EQ(utf8(get_candidate(r.c_str(), following_candidate)), "画");
    EXPECT_EQ(utf8(get_candidate(r.c_str(), previous_candidate)), "画");
    EXPECT_EQ(get_candidate(r.c_str(), following_candidate), nullptr);
}

TEST_F(CandidateWalk, ReadingWithoutLine) {
    open_lines({"かな /仮名/"});
    EXPECT_EQ(get_candidate(sjis("かに").c_str(), first_candidate), nullptr);
    EXPECT_EQ(get_candidate(sjis("わに").c_str(), first_candidate), nullptr);
}

TEST_F(CandidateWalk, CandidateTooLongForTheLimitIsPassedOver) {
    open_lines({"かい /会/海外旅行/貝/", "かい /下位/"});
    std::string r = sjis("かい");
    Walk got;
    for (char* c = get_candidate_within(r.c_str(), first_candidate, 4); c;
         c = get_candidate_within(r.c_str(), following_candidate, 4))
        got.push_back(utf8(c));
    EXPECT_EQ(got, (Walk{"会", "貝", "下位"}));
    // Backwards, too: from 貝 the step back skips 海外旅行.
    get_candidate_within(r.c_str(), first_candidate, 4);
    get_candidate_within(r.c_str(), following_candidate, 4);
    EXPECT_EQ(utf8(get_candidate_within(r.c_str(), previous_candidate, 4)), "会");
    // Nothing fits: nothing is offered.
    EXPECT_EQ(get_candidate_within(r.c_str(), first_candidate, 1), nullptr);
}

}  // namespace
