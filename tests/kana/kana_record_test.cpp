// The pieces of a composition as the conversion reads them: each piece's
// start in kana_text and the first romaji key typed for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "display/font.h"
#include "kana/kana_input.h"
#include "platform/linux/test_hooks.h"
#include "support/harness.h"
#include "text/text_buffer.h"

namespace {

// Types romaji through a scripted key queue and compares the tables left in KanaInputLine with the
// expected pieces. compose hands the first key to kana_input and queues the rest; expect_pieces
// then rebuilds the kana text piece by piece and checks starts, keys and lengths against it. The
// buffers and KanaInputLine are globals shared by the tests, so the fixture resets the state
// before each one.
uint8_t test_font[ram_font_bytes];
uint8_t test_text[text_capacity];

class KanaRecord : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        test_clear_keys();
        RamFont = test_font;
        TextBuffer.text = test_text;
        clear_text();
    }
    void TearDown() override { test_clear_keys(); }

    // Opens the line with the first character and types the rest, then Esc,
    // which leaves the composed kana and their tables in place.
    void compose(const std::string& keys) {
        std::vector<uint16_t> queue;
        for (size_t i = 1; i < keys.size(); ++i) queue.push_back(static_cast<uint8_t>(keys[i]));
        queue.push_back(0x011B);   // Esc
        test_queue_keys(queue);
        kana_input(static_cast<uint8_t>(keys[0]));
        EXPECT_EQ(test_keys_left(), 0u);
    }

    // text_length counts two bytes beyond the typed text; an empty document therefore has length 2
    // and gives an empty string here.
    std::string document() const {
        return std::string(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length - 2);
    }
};

struct Piece {
    const char* kana;
    char key;
};

void expect_pieces(const std::vector<Piece>& pieces) {
    const KanaInputLineRecord& line = KanaInputLine;
    ASSERT_EQ(line.kana_count, pieces.size());
    std::string text;
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The text gathered so far is where this piece must start: for "Kyanka", きゃ takes 4 bytes
        // and ん 2, so the starts are 0, 4 and 6, and kana_bytes is 8.
        EXPECT_EQ(line.kana_start[i], text.size()) << "piece " << i;
        EXPECT_EQ(line.kana_key[i], pieces[i].key) << "piece " << i;
        text += sjis(pieces[i].kana);
    }
    EXPECT_EQ(line.kana_bytes, text.size());
    EXPECT_EQ(std::string(line.kana_text), text);
}

TEST_F(KanaRecord, EachPieceKeepsItsStartAndFirstKey) {
    compose("Kyanka");
    expect_pieces({{"きゃ", 'K'}, {"ん", 'n'}, {"か", 'k'}});
}

// The っ made by a doubled consonant is recorded under 't', not under the 'k' that was typed.
TEST_F(KanaRecord, DoublingAndNRuleAddTheirOwnKeys) {
    compose("kkanbu");
    expect_pieces({{"っ", 't'}, {"か", 'k'}, {"ん", 'n'}, {"ぶ", 'b'}});
}

TEST_F(KanaRecord, WhatSpellsNothingIsOnePiece) {
    compose("akxi");
    expect_pieces({{"あ", 'a'}, {"kx", 'k'}, {"い", 'i'}});
    EXPECT_EQ(std::string(KanaInputLine.composition), sjis("あkxい"));
}

// Backspace takes the whole second か, both its bytes and its table entry, so み becomes the third
// piece and starts at 4.
TEST_F(KanaRecord, BackspaceRemovesTheLastPieceFromTheTables) {
    compose("kanaka\bmi");
    expect_pieces({{"か", 'k'}, {"な", 'n'}, {"み", 'm'}});
}

TEST_F(KanaRecord, CompositionShowsPendingRomaji) {
    compose("kats");
    expect_pieces({{"か", 'k'}});
    EXPECT_EQ(std::string(KanaInputLine.composition), sjis("か") + "ts");
    EXPECT_EQ(document(), "");
}

TEST_F(KanaRecord, EnterInsertsAtTheCursor) {
    std::vector<uint16_t> queue = {'a', 'n', 'n', 0x1C0D};
    test_queue_keys(queue);
    kana_input('k');
    EXPECT_EQ(test_keys_left(), 0u);
    EXPECT_EQ(document(), sjis("かん"));
}

}  // namespace
