/*
 * Checks the document size readout of size_text, both its digits and its percentage, against
 * complete Shift-JIS strings.
 */
#include <gtest/gtest.h>

#include <string>

#include "control/status.h"

namespace {

// The readout in Shift-JIS: 【テキストサイズ＝N：P％】
std::string readout(const std::string& bytes, const std::string& percent) {
    return "\x81\x79\x83\x65\x83\x4c\x83\x58\x83\x67\x83\x54\x83\x43\x83\x59\x81\x81" + bytes + "\x81\x46" +
           percent + "\x81\x93\x81\x7a";
}

struct SizeCase {
    int document_bytes;
    const char* bytes;
    const char* percent;
};

// The percentage is taken from the length with the closing CR LF.
const SizeCase size_cases[] = {
    {0, "0", "0"},          {157, "157", "0"},       {158, "158", "1"},
    {1234, "1234", "7"},    {15997, "15997", "99"},  {15998, "15998", "100"},
    {16000, "16000", "100"},
};

TEST(SizeText, DigitsAndPercentage) {
    for (const SizeCase& c : size_cases) {
        char s[size_text_bytes];
        // Adds the closing CR LF, which the digits leave out but the percentage counts: 157 gives
        // 159 of 16000, still 0, while 158 gives 160, exactly 1.
        size_text(s, static_cast<uint16_t>(c.document_bytes + 2));
        EXPECT_EQ(std::string(s), readout(c.bytes, c.percent)) << c.document_bytes << " bytes";
    }
}

}  // namespace
