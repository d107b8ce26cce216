/*
 * Checks how a command-line argument becomes a document name: finding its last component, testing
 * that against the name rules, and storing both forms in the global DocumentNames. The table and
 * byte tests call the low-level functions directly. The later tests go through check_arguments,
 * comparing its return value, its exact output and the stored fields. They share DocumentNames, so
 * they clear it before checking that a refusal left it empty.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/document_names.h"

namespace {

// One argument with the results of two independent calls: valid_base_name gets the whole argument,
// not the output of base_name_of, so it has to find the last component itself.
struct NameCase {
    const char* arg;
    int valid;           // valid_base_name: 0 or -1
    const char* base;    // base_name_of
};

// Only the part after the last backslash or colon is held to the 8.3 rules.
const NameCase name_cases[] = {
    {"MEMO.TXT", 0, "MEMO.TXT"},
    {"memo.txt", 0, "memo.txt"},
    {"ABCDEFGH.TXT", 0, "ABCDEFGH.TXT"},
    {"A", 0, "A"},
    {"#1.$$$", 0, "#1.$$$"},
    {"ABC.", 0, "ABC."},
    {"#backup#.$$$", 0, "#backup#.$$$"},
    {"a!b@c~d{.}^`", 0, "a!b@c~d{.}^`"},
    {"ABCDEFGHI.TXT", -1, "ABCDEFGHI.TXT"},
    {"ABCDEFGHI", -1, "ABCDEFGHI"},
    {"ABCDEFGH", 0, "ABCDEFGH"},
    {"ABC.TEXT", -1, "ABC.TEXT"},
    {"A.B.C", -1, "A.B.C"},
    {".PROFILE", -1, ".PROFILE"},
    {".", -1, "."},
    {"MY FILE.TXT", -1, "MY FILE.TXT"},
    {"A+B.TXT", -1, "A+B.TXT"},
    {"c:\\docs\\memo.txt", 0, "memo.txt"},
    {"c:memo.txt", 0, "memo.txt"},
    {"c:\\docs\\", -1, ""},
    {"c:", -1, ""},
    {"", -1, ""},
    {"c:\\docs\\a b.txt", -1, "a b.txt"},
    {"docs/memo.txt", -1, "docs/memo.txt"},       // a slash is no separator
    {"\x95\x5c.txt", -1, ".txt"},                 // split at the 5Ch: a leading dot
    {"c:\\long.dir\\x.y", 0, "x.y"},
    {"\x95\x5c" "A.TXT", 0, "A.TXT"},            // the 5Ch of a Shift-JIS pair splits
    {"\x82\xa0.TXT", -1, "\x82\xa0.TXT"},        // bytes of 80h and above are refused
};

// An invalid name still has a base: "c:\docs\" gives an empty one, which is then refused.
TEST(DocumentNames, NameRulesTable) {
    for (const NameCase& c : name_cases) {
        std::string arg = c.arg;
        EXPECT_STREQ(base_name_of(c.arg), c.base) << "arg " << arg;
        EXPECT_EQ(valid_base_name(c.arg), c.valid) << "arg " << arg;
    }
}

// Compares addresses, not text: the result must point into the caller's string, here 9 characters
// in, past the last of several mixed separators. Without a separator it is the argument itself.
TEST(DocumentNames, BaseNamePointsIntoTheArgument) {
    const char* s = "a:\\x\\y:z\\name.txt";
    EXPECT_EQ(base_name_of(s), s + std::strlen("a:\\x\\y:z\\"));
    const char* plain = "plain";
    EXPECT_EQ(base_name_of(plain), plain);
}

TEST(DocumentNames, BadNameCharOverEveryByte) {
    const std::string forbidden = "\"*+,/:;<=>?[\\]|";
    for (int c = 0; c < 256; ++c) {
        // The dot passes here although "A.B.C" is refused as a name: how many dots there are, and
        // where, is a matter for valid_base_name.
        bool bad = c <= 0x20 || c >= 0x7F || forbidden.find(static_cast<char>(c)) != std::string::npos;
        EXPECT_EQ(bad_name_char(static_cast<uint8_t>(c)), bad ? -1 : 0) << "byte " << c;
    }
    // The bytes a name may hold, as listed for users.
    std::string allowed;
    // Bytes are gathered in ascending order, so the expected string must be in ASCII order: the 94
    // from 21h to 7Eh less the 15 forbidden ones.
    for (int c = 0; c < 256; ++c)
        if (bad_name_char(static_cast<uint8_t>(c)) == 0) allowed += static_cast<char>(c);
    EXPECT_EQ(allowed,
              "!#$%&'()-.0123456789@ABCDEFGHIJKLMNOPQRSTUVWXYZ^_`abcdefghijklmnopqrstuvwxyz{}~");
}

// Builds an argv as main receives it, with a closing null that argc does not count. Taking args by
// value keeps the strings writable and alive for the whole call.
int check(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    return check_arguments(static_cast<int>(args.size()), argv.data());
}

TEST(DocumentNames, CheckArgumentsMessagesAndFields) {
    std::memset(&DocumentNames, 0, sizeof DocumentNames);
    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr"}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nUSAGE: mibr 'filename to open/create'\n");

    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr", "c:\\docs\\a b.txt"}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nInvalid filename [c:\\docs\\a b.txt]\n");
    // Still empty from the memset above, so the refused argument was not stored.
    EXPECT_STREQ(DocumentNames.arg_name, "");

    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr", "c:\\docs\\memo.txt", "ignored"}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_STREQ(DocumentNames.arg_name, "c:\\docs\\memo.txt");
    EXPECT_STREQ(DocumentNames.base_name, "memo.txt");
}

// arg_name holds 79 characters: a longer argument is refused whole, even
// when its last component is a good name, and nothing is copied.
TEST(DocumentNames, ArgumentLengthIsBounded) {
    std::string dir = "c:\\";
    // 3 characters, 34 times 2, and 8 for the file name make 79.
    for (int i = 0; i < 34; ++i) dir += "d\\";
    std::string at_limit = dir + "memo.txt";
    ASSERT_EQ(at_limit.size(), 79u);
    std::memset(&DocumentNames, 0, sizeof DocumentNames);
    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr", at_limit}), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(std::string(DocumentNames.arg_name), at_limit);

    // 80 characters, one over the limit, while the last component is still memo.txt.
    std::string too_long = "x" + at_limit;
    std::memset(&DocumentNames, 0, sizeof DocumentNames);
    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr", too_long}), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nInvalid filename [" + too_long + "]\n");
    EXPECT_STREQ(DocumentNames.arg_name, "");
    EXPECT_STREQ(DocumentNames.base_name, "");

    // Far beyond the field's size; the output is captured only to keep it out of the test log.
    std::string very_long(5000, 'a');
    testing::internal::CaptureStdout();
    EXPECT_EQ(check({"mibr", very_long}), -1);
    testing::internal::GetCapturedStdout();
}

}  // namespace
