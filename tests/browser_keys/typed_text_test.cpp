// Text a soft keyboard commits, as the PC keys the browser host types.
#include "platform/encoding/text_keys.h"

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
    // Other characters as their two Shift-JIS bytes, typed at once, scan
    // code 0: 日本, and the wave dash of a phone's keyboard as the editor's
    // tilde (8160h), as an uploaded UTF-8 file gives it.
    {"\xE6\x97\xA5\xE6\x9C\xAC", {0x0093, 0x00FA, 0x0096, 0x007B}, 0},
    {"\xE3\x80\x9C", {0x0081, 0x0060}, 0},
    {"\xEF\xBD\x9E", {0x0081, 0x0060}, 0},
    // The yen sign is the backslash's byte, typed by its key.
    {"\xC2\xA5", {0x2B5C}, 0},
    // An emoji, a lone surrogate's bytes and a control byte are left out.
    {"a\xF0\x9F\x98\x80" "b", {0x1E61, 0x3062}, 1},
    {"\xED\xA0\x80", {}, 1},
    {"\x01", {}, 1},
    {"\xC3", {}, 1},  // cut short
};

TEST(TypedText, KeysOfCommittedText) {
    for (const TextCase& c : text_cases) {
        TextKeys t = keys_of_text(c.text);
        EXPECT_EQ(t.keys, c.keys) << c.text;
        EXPECT_EQ(t.left_out, c.left_out) << c.text;
    }
}

}  // namespace
