// Every manual page renders with no word from troff, under LANG=C (where
// man draws on the ASCII device) as under a UTF-8 locale and at the widths
// people read them at; under LANG=C the Japanese is drawn as "?" or left
// out whole, never sent as bytes the device cannot show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tool_run.h"

using namespace tool_test;

namespace {

std::vector<std::string> pages() {
    std::vector<std::string> all = {MIBR_MANUAL_PAGE};
    for (const auto& e : fs::directory_iterator(TEST_SOURCE_DIR "/../man"))
        if (e.path().extension() == ".1") all.push_back(e.path().string());
    return all;
}

bool ascii_only(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

TEST(ManualPages, RenderWithoutWarnings) {
    if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
    ASSERT_TRUE(fs::exists(MIBR_MANUAL_PAGE)) << "the build writes it from docs/manual.md";
    for (const std::string& page : pages()) {
        for (const char* locale : {"C", "C.UTF-8"}) {
            for (const char* width : {"", "80", "60"}) {
                SCOPED_TRACE(page + " LANG=" + locale + " MANWIDTH=" + width);
                ToolResult r = run_tool("/usr/bin/man", {"-l", page},
                                        {{"LANG", locale}, {"LC_ALL", ""}, {"LC_CTYPE", ""}, {"MANWIDTH", width},
                                         {"MANPAGER", "cat"}, {"PAGER", "cat"}});
                EXPECT_EQ(r.status, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_GT(r.out.size(), 500u);
                if (std::string(locale) == "C") {
                    EXPECT_TRUE(ascii_only(r.out)) << "bytes the ASCII device cannot show";
                }
            }
        }
    }
}

// The Japanese examples are shown where the terminal can draw them.
TEST(ManualPages, TheManualShowsItsJapaneseUnderAUtf8Locale) {
    if (!fs::exists("/usr/bin/man")) GTEST_SKIP() << "man is not installed";
    ToolResult r = run_tool("/usr/bin/man", {"-l", MIBR_MANUAL_PAGE},
                            {{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"MANWIDTH", "80"}, {"MANPAGER", "cat"}});
    EXPECT_NE(r.out.find("|メモ：今日の予定¶"), std::string::npos);
    EXPECT_NE(r.out.find("【SHOPPI~1.TXT】を開きました"), std::string::npos);
}

}  // namespace
