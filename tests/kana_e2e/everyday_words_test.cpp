// Everyday words and sentences typed as a new user would type them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

std::string typed_into_new_document(const std::string& romaji) {
    Machine m;
    RunResult r = m.run({"WORDS.TXT"}, "\"" + romaji + "\" Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    return m.exists("WORDS.TXT") ? m.read("WORDS.TXT") : "<not saved>";
}

TEST(EverydayWords, GiveTheKanaAReaderExpects) {
    struct Word {
        const char* romaji;
        const char* kana;
    };
    const Word words[] = {
        {"kyou", "きょう"},         {"gakkou", "がっこう"},     {"kitte", "きって"},
        {"ryokou", "りょこう"},     {"denwa", "でんわ"},        {"jidousha", "じどうしゃ"},
        {"shinbunn", "しんぶん"},   {"konnnichiha", "こんにちは"}, {"chotto", "ちょっと"},
        {"kippu", "きっぷ"},        {"ongaku", "おんがく"},     {"kanji", "かんじ"},
        {"tenki", "てんき"},        {"sensei", "せんせい"},     {"fujisan", "ふじさん"},
        {"shashin", "しゃしん"},      {"wo", "を"},               {"depa-to", "でぱーと"},
        {"ti-mu", "ちーむ"},        {"thi", "てぃ"},
        {"nihon", "にほん"},        {"jikan", "じかん"},        {"shinbun", "しんぶん"},
        {"hon", "ほん"},            {"honn", "ほん"},
    };
    for (const Word& w : words) EXPECT_EQ(utf8(typed_into_new_document(w.romaji)), w.kana) << w.romaji;
    EXPECT_EQ(typed_into_new_document("vaiorinn"), "\x82\xf2" + sjis("ぁいおりん"));
}

// A final n waits for the next key: in the middle of a sentence the n rule
// turns it into ん, at the very end Enter does.  A sentence longer than the
// line goes in whole.
TEST(EverydayWords, ASentenceInOneLine) {
    EXPECT_EQ(utf8(typed_into_new_document("watashihagakkouniikimasu.")), "わたしはがっこうにいきます。");
    EXPECT_EQ(utf8(typed_into_new_document("kinoushinbunwoyonda")), "きのうしんぶんをよんだ");
    EXPECT_EQ(utf8(typed_into_new_document("kyouryokoudenwajidoushashinbunn")),
              "きょうりょこうでんわじどうしゃしんぶん");
    EXPECT_EQ(utf8(typed_into_new_document("ashitahatomodachitoissyonitoukyouekimadedenshadeikimasu.")),
              "あしたはともだちといっしょにとうきょうえきまででんしゃでいきます。");
}

TEST(EverydayWords, SentencesOverSeveralLines) {
    Machine m;
    RunResult r = m.run({"WORDS.TXT"},
                        "\"kyouhaiitenkidesune\" Enter Enter \"ashitamo\" Enter Space "
                        "\"hareru\" Enter \"deshou.\" Enter F2 \"y\" F3");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(utf8(m.read("WORDS.TXT")), "きょうはいいてんきですね\r\nあしたも はれるでしょう。");
}

}  // namespace
