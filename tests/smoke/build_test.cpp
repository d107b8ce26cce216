/*
 * Checks the shared editor records' starting values, with no set-up call beforehand.
 */
#include <gtest/gtest.h>

#include "text/text_buffer.h"

TEST(Build, RecordsStartAsDocumented) {
    EXPECT_EQ(ViewState.cursor_depth, 1);
    EXPECT_EQ(EditorFlags.kana_mode, 1);
    EXPECT_EQ(EditorFlags.learning, 0);
}
