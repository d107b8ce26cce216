#include <gtest/gtest.h>

#include <string>

#include "control/status.h"
#include "support/harness.h"

namespace {

// The rows as users read them: every character double-byte, the gaps made
// of ideographic spaces.
const char* const help_table[help_row_count] = {
    "■■■■■■Ｍｉｂ（ｖ．２．１ＲＡＭ）■■■■■■",
    "Ｆ２　　　　：保存　　　　Ｃｔｒｌ＋Ｃ　：行コピー",
    "Ｆ３　　　　：保存終了　　Ｃｔｒｌ＋Ｄ　：行削除",
    "Ｆ４　　　　：辞書学習　　Ｃｔｒｌ＋Ｖ　：行挿入",
    "Ｆ１０　　　：かな／直接　Ｃｔｒｌ＋Ｉ　：サイズ",
    "Ｃｔｌｒ＋Ｔ：文頭　　　　ＴＡＢ　　　　：カタカナ",
    "Ｃｔｌｒ＋Ｅ：文末　　　　シフト＋ＴＡＢ：全角英数",
};

TEST(HelpRows, BytesMatchTheTable) {
    const size_t characters[help_row_count] = {25, 25, 24, 24, 24, 25, 25};
    for (int row = 0; row < help_row_count; ++row) {
        std::string bytes = HelpRows[row];
        EXPECT_EQ(bytes, sjis(help_table[row])) << "row " << row;
        EXPECT_EQ(bytes.size(), 2 * characters[row]) << "row " << row;
    }
}

}  // namespace
