// Text from the system as keys: pasted text taken literally, and the
// characters a run of keys holds.
#include "platform/encoding/text_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct PasteCase {
    std::string text;  // UTF-8 as pasted
    std::vector<uint16_t> keys;
    int left_out;
};

TEST(PastedText, NothingInItActsAsAKey) {
    const PasteCase cases[] = {
        // ASCII as its keys, each line-break form one Enter, TAB as Tab.
        {"a b", {0x1E61, 0x3920, 0x3062}, 0},
        {"a\r\nb\nc\rd", {0x1E61, 0x1C0D, 0x3062, 0x1C0D, 0x2E63, 0x1C0D, 0x2064}, 0},
        {"\r\n\r\n", {0x1C0D, 0x1C0D}, 0},
        {"\t", {0x0F09}, 0},
        // Escape sequences go whole: CSI with its parameters, OSC to BEL or
        // ST, a two-byte ESC form; a lone Esc at the end too.
        {"a\x1b[1;31mb", {0x1E61, 0x3062}, 0},
        {"a\x1b]0;title\x07" "b\x1b]2;t\x1b\\c", {0x1E61, 0x3062, 0x2E63}, 0},
        {"a\x1b" "7b\x1b(Bc\x1b", {0x1E61, 0x3062, 0x2E63}, 0},
        // Other control characters, DEL and C1 controls are dropped silently.
        {"a\x01\x08\x7F\xC2\x9B" "b", {0x1E61, 0x3062}, 0},
        // Kana and kanji as their Shift-JIS bytes; an emoji is left out.
        {"\xE6\x9D\xB1\xF0\x9F\x98\x80", {0x0093, 0x008C}, 1},
    };
    for (const PasteCase& c : cases) {
        TextKeys t = keys_of_pasted_text(c.text.data(), c.text.size());
        EXPECT_EQ(t.keys, c.keys) << c.text;
        EXPECT_EQ(t.left_out, c.left_out) << c.text;
    }
    TextKeys emoji = keys_of_pasted_text("\xF0\x9F\x98\x80\xF0\x9F\x8D\xA3", 8);
    EXPECT_EQ(emoji.left_out, 2);
    EXPECT_EQ(emoji.first_left_out, 0x1F600u);
}

TEST(PastedText, CharactersOfKeys) {
    const std::string text = "a\xE6\x9D\xB1\xEF\xBD\xB1\n";  // a 東 ｱ and a line break
    TextKeys t = keys_of_pasted_text(text.data(), text.size());
    EXPECT_EQ(t.keys.size(), 5u);
    EXPECT_EQ(characters_of_keys(t.keys.data(), t.keys.size()), 4u);
    // A lead byte cut off from its trail byte is one character.
    EXPECT_EQ(characters_of_keys(t.keys.data(), 2), 2u);
}

}  // namespace
