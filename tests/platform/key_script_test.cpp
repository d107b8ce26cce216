// The key script language: every token's BIOS key, strings, groups, snaps,
// comments, and the messages for malformed scripts.
#include <gtest/gtest.h>

#include "platform/keys/key_script.h"

namespace {

// The keys one script types, a group's keys in brackets, a snap as "snap".
std::vector<uint16_t> keys_of(const std::string& script) {
    // Joins the keys of all steps in script order, so where a group begins or ends does not show
    // in the result; tests that care about steps look at them directly. A failed parse is reported
    // with the script and its message, and the test goes on.
    std::vector<ScriptStep> steps;
    std::string error;
    EXPECT_TRUE(parse_key_script(script, steps, error)) << script << ": " << error;
    std::vector<uint16_t> keys;
    for (const ScriptStep& s : steps) keys.insert(keys.end(), s.keys.begin(), s.keys.end());
    return keys;
}

// A key is the scan code in the high byte and the character in the low byte. Ctrl keeps the
// letter's scan code and gives its place in the alphabet: Ctrl+C is 2Eh with 3, so 0x2E03. Keys
// without a character, such as F1, have 0 in the low byte. Names match in either case, and
// key:SS:AA takes one or two hex digits for each byte.
TEST(KeyScript, KeyNamesGiveTheirBiosKeys) {
    struct Case {
        const char* token;
        uint16_t key;
    } cases[] = {
        {"F1", 0x3B00},      {"F2", 0x3C00},     {"F3", 0x3D00},     {"F4", 0x3E00},
        {"F5", 0x3F00},      {"F9", 0x4300},     {"F10", 0x4400},    {"Up", 0x4800},
        {"Down", 0x5000},    {"Left", 0x4B00},   {"Right", 0x4D00},  {"PgUp", 0x4900},
        {"PgDn", 0x5100},    {"Home", 0x4700},   {"End", 0x4F00},    {"Ins", 0x5200},
        {"Del", 0x5300},     {"Esc", 0x011B},    {"Enter", 0x1C0D},  {"Tab", 0x0F09},
        {"ShiftTab", 0x0F00}, {"BS", 0x0E08},    {"Space", 0x3920},  {"Ctrl+A", 0x1E01},
        {"Ctrl+C", 0x2E03},  {"Ctrl+D", 0x2004}, {"Ctrl+E", 0x1205}, {"Ctrl+H", 0x2308},
        {"Ctrl+I", 0x1709},  {"Ctrl+M", 0x320D}, {"Ctrl+T", 0x1414}, {"Ctrl+V", 0x2F16},
        {"Ctrl+Z", 0x2C1A},  {"enter", 0x1C0D},  {"ctrl+v", 0x2F16}, {"key:82:00", 0x8200},
        {"key:00:82", 0x0082}, {"key:0:b1", 0x00B1}, {"key:1c:0D", 0x1C0D},
    };
    for (const Case& c : cases) {
        std::vector<uint16_t> keys = keys_of(c.token);
        // The size must be settled before keys[0] is read, since an empty vector has no first
        // element. A failure here ends the test, and later tokens go unchecked.
        ASSERT_EQ(keys.size(), 1u) << c.token;
        EXPECT_EQ(keys[0], c.key) << c.token;
    }
}

TEST(KeyScript, StringsAreTypedOnAUsKeyboard) {
    // Shift shows only in the character: 1 and ! are the same key, 02h, giving 0x0231 and 0x0221.
    EXPECT_EQ(keys_of("\"aZ1 !\""), (std::vector<uint16_t>{0x1E61, 0x2C5A, 0x0231, 0x3920, 0x0221}));
    EXPECT_EQ(keys_of("\"-_=+[{]};:'`~,<.>/?@#$%^&*()|\""),
              (std::vector<uint16_t>{0x0C2D, 0x0C5F, 0x0D3D, 0x0D2B, 0x1A5B, 0x1A7B, 0x1B5D, 0x1B7D,
                                     0x273B, 0x273A, 0x2827, 0x2960, 0x297E, 0x332C, 0x333C, 0x342E,
                                     0x343E, 0x352F, 0x353F, 0x0340, 0x0423, 0x0524, 0x0625, 0x075E,
                                     0x0826, 0x092A, 0x0A28, 0x0B29, 0x2B7C}));
    EXPECT_EQ(keys_of(R"("say \"hi\" \\")"),
              (std::vector<uint16_t>{0x1F73, 0x1E61, 0x1579, 0x3920, 0x2822, 0x2368, 0x1769, 0x2822,
                                     0x3920, 0x2B5C}));
    // Inside quotes # is a character like the others, so all 14 characters are typed.
    EXPECT_EQ(keys_of("\"#not a comment\"").size(), 14u);
    EXPECT_EQ(keys_of("\"\""), std::vector<uint16_t>{});
}

TEST(KeyScript, StepsKeepGroupsAndSnapsApart) {
    std::vector<ScriptStep> steps;
    std::string error;
    ASSERT_TRUE(parse_key_script("# a comment line\n"
                                 "F10 # after a key\n"
                                 "{ \"ab\" Enter }{F2}\n"
                                 "snap:out/x.pbm \"c\"\n"
                                 "{ }\n",
                                 steps, error))
        << error;
    // F10, two groups, the snap and "c" make five steps; the comments and the empty group add
    // none. The indexes below rely on this count.
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, ScriptStep::type_key);
    EXPECT_EQ(steps[0].keys, std::vector<uint16_t>{0x4400});
    EXPECT_EQ(steps[1].kind, ScriptStep::type_group);
    EXPECT_EQ(steps[1].keys, (std::vector<uint16_t>{0x1E61, 0x3062, 0x1C0D}));
    EXPECT_EQ(steps[2].kind, ScriptStep::type_group);
    EXPECT_EQ(steps[2].keys, std::vector<uint16_t>{0x3C00});
    EXPECT_EQ(steps[3].kind, ScriptStep::take_snap);
    EXPECT_EQ(steps[3].file, "out/x.pbm");
    EXPECT_EQ(steps[4].kind, ScriptStep::type_key);
    EXPECT_EQ(steps[4].keys, std::vector<uint16_t>{0x2E63});
}

TEST(KeyScript, MalformedScriptsAreRefusedWithTheLine) {
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"F11", "line 1: unknown key 'F11'"},
        {"F1\n\nHello", "line 3: unknown key 'Hello'"},
        {"Ctrl+1", "line 1: unknown key 'Ctrl+1'"},
        {"\"abc", "line 1: a string without its closing quote"},
        {"\"ab\ncd\"", "line 1: a string without its closing quote"},
        {"\"a\\nb\"", "line 1: only \\\" and \\\\ may follow a backslash in a string"},
        {"\"\xe3\x81\x82\"", "line 1: a string may hold only printable ASCII characters"},
        {"key:1c", "line 1: 'key:1c' is not key:SS:AA with two hex bytes"},
        {"key:1c:0g", "line 1: 'key:1c:0g' is not key:SS:AA with two hex bytes"},
        {"key:123:00", "line 1: 'key:123:00' is not key:SS:AA with two hex bytes"},
        {"snap:", "line 1: snap: needs a file name"},
        {"{ F1 snap:x.pbm }", "line 1: snap: cannot stand inside a group"},
        {"{ F1 { F2 } }", "line 1: a group inside a group"},
        {"F1 }", "line 1: '}' without '{'"},
        {"F1\n{ F2\nF3", "line 2: '{' without '}'"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptStep> steps;
        std::string error;
        EXPECT_FALSE(parse_key_script(c.script, steps, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
        // Nothing may come back from a refused script, even when good keys stood before the fault,
        // as F1 does in "F1 }".
        EXPECT_TRUE(steps.empty()) << c.script;
    }
}

}  // namespace
