// Text a soft keyboard commits, as the PC keys the browser host types.
#include "platform/browser/typed_text.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct TextCase {
    const char* text;  // UTF-8
    std::vector<uint16_t> keys;
    int left_out;
};

const TextCase text_cases[] = {
    // Romaji one key each, with the scan code of the key that carries it.
    {"ka", {0x256B, 0x1E61}, 0},
    {"K!", {0x254B, 0x0221}, 0},
    {" ", {0x3920}, 0},
    // Line breaks of every kind are one Enter; a tab is Tab.
    {"a\nb", {0x1E61, 0x1C0D, 0x3062}, 0},
    {"a\r\nb\rc", {0x1E61, 0x1C0D, 0x3062, 0x1C0D, 0x2E63}, 0},
    {"\t", {0x0F09}, 0},
    // Half-width katakana: the one byte, scan code 0.
    {"\xEF\xBD\xB1", {0x00B1}, 0},  // ｱ
    // An emoji, a lone surrogate's bytes and a control byte are left out.
    {"a\xF0\x9F\x98\x80" "b", {0x1E61, 0x3062}, 1},
    {"\xED\xA0\x80", {}, 1},
    {"\x01", {}, 1},
    {"\xC3", {}, 1},  // cut short
};

TEST(TypedText, KeysOfCommittedText) {
    for (const TextCase& c : text_cases) {
        TypedKeys t = keys_of_typed_text(c.text);
        EXPECT_EQ(t.keys, c.keys) << c.text;
        EXPECT_EQ(t.left_out, c.left_out) << c.text;
    }
}

}  // namespace
