// An edit lays the text out again only as far as the window: what lies
// below it is laid out when a move reaches it, and then agrees with a
// layout of the whole text made afresh.
#include "text_fixture.h"

namespace {

class BoundedRelayout : public TextTest {
protected:
    // The line table a fresh load of the current text gives, lines 0 to n.
    std::vector<uint16_t> fresh_starts(int n) {
        const LineTableRecord kept_lines = LineTable;
        const ViewStateRecord kept_view = ViewState;
        set_text_length(static_cast<uint16_t>(TextBuffer.text_length - 2));
        std::vector<uint16_t> starts(LineTable.line_start, LineTable.line_start + n + 1);
        LineTable = kept_lines;
        ViewState = kept_view;
        return starts;
    }
};

// A paragraph that wraps over every display line of a long document.
std::string paragraph_document() {
    std::string doc;
    while (doc.size() < 15000) doc += "the quick brown fox jumps over a lazy dog ";
    return doc;
}

// An edit writes no entry of the table below the window: the entries past
// the laid-out lines, marked here, stay as they were.
TEST_F(BoundedRelayout, TypingInAParagraphLaysOutNoFurtherThanTheWindow) {
    load(paragraph_document());
    put_cursor(0, 2, 10);
    set_cursor(10, 2);
    insert_text("x");
    const int stale_from = LineTable.laid_through + 2;
    ASSERT_LE(stale_from, ViewState.top_line + text_rows + 3);
    for (int i = stale_from; i <= max_line; ++i) LineTable.line_start[i] = 0xFFFF;
    insert_text("y");
    delete_chars(1);
    for (int i = stale_from; i <= max_line; ++i) ASSERT_EQ(LineTable.line_start[i], 0xFFFF) << i;
}

// After edits of every kind, lines reached later are the ones the whole
// text lays out to: no entry left from the text before the edit is used.
TEST_F(BoundedRelayout, LinesReachedLaterAgreeWithAFreshLayout) {
    struct Edit {
        const char* name;
        void (*run)();
    };
    const Edit edits[] = {
        {"type", [] { insert_text("xyz"); }},
        {"enter", [] { insert_text("\r\n"); }},
        {"delete", [] { delete_chars(1); }},
        {"join", [] {
             line_home();
             step_left();
             delete_chars(1);
         }},
        {"paste", [] {
             clip_line(1);
             paste_line();
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        SetUp();
        load(paragraph_document() + "\r\nend\r\n");
        put_cursor(0, 3, 7);
        set_cursor(7, 3);
        e.run();
        text_end();
        const int last = LineTable.line_count - 1;
        std::vector<uint16_t> want = fresh_starts(last);
        ASSERT_EQ(LineTable.line_count - 1, last);
        EXPECT_EQ(std::vector<uint16_t>(LineTable.line_start, LineTable.line_start + last + 1), want);
    }
}

}  // namespace
