// The same key scripts as the runs of the real editor, but through the text
// operations in this process, compared with the model after every key:
// many more scripts, and the first key that parts them.
#include "display/frame_buffer.h"
#include "key_scripts.h"
#include "press_in_process.h"
#include "start_documents.h"
#include "text/text_fixture.h"

namespace {

// The cells of the six text rows where the frame buffer holds a cursor bar:
// ink in all nine pixel rows of the blank column just left of the cell.
std::vector<std::pair<int, int>> cursor_bars() {
    std::vector<std::pair<int, int>> bars;
    for (int r = 0; r < text_rows; ++r) {
        for (int c = 0; c <= 26; ++c) {
            const int x = 2 + 9 * c;
            bool bar = true;
            for (int y = 9 * r; y < 9 * r + 9 && bar; ++y)
                bar = (FrameBuffer[y * frame_stride + x / 8] & (0x80 >> (x % 8))) != 0;
            if (bar) bars.push_back({r, c});
        }
    }
    return bars;
}

// Scripts per start document and keys per script.
constexpr int scripts_per_start = 10;
constexpr int keys_per_script = 1000;

class ModelInProcess : public TextTest, public ::testing::WithParamInterface<int> {};

TEST_P(ModelInProcess, EveryKeyAgreesWithTheModel) {
    const Start& start = starts()[static_cast<size_t>(GetParam())];
    for (int k = 0; k < scripts_per_start; ++k) {
        const uint32_t seed = static_cast<uint32_t>(500000 + 1000 * GetParam() + k);
        KeyScript s = random_script(start.doc, seed, keys_per_script, start.lead);
        reset_text_state();
        load(start.doc);
        KeyModel m(start.doc);
        for (size_t i = 0; i < s.keys.size(); ++i) {
            const std::string& key = s.keys[i];
            if (m.limit_pending()) {   // the key that dismisses the message was queued
                m.press(key);
                continue;
            }
            m.press(key);
            if (m.limit_pending()) test_queue_keys({0x011B});
            press(key);
            const std::string got(reinterpret_cast<const char*>(TextBuffer.text), TextBuffer.text_length - 2);
            const ViewStateRecord& v = ViewState;
            const auto bars = cursor_bars();
            const bool one_bar = bars.size() == 1 && bars[0] == std::make_pair(m.row(), m.cell());
            if (got != m.doc() || v.cursor_line != m.line() || v.cursor_col != m.col() ||
                v.top_line != m.top() || test_keys_left() != 0 || !one_bar) {
                std::string drawn;
                for (const auto& b : bars) drawn += " (" + std::to_string(b.first) + "," + std::to_string(b.second) + ")";
                std::string last;
                for (size_t j = i > 12 ? i - 12 : 0; j <= i; ++j) last += script_token(s.keys[j]) + " ";
                FAIL() << "seed " << seed << " key " << i << ": ... " << last << "\nmodel: line " << m.line()
                       << " col " << m.col() << " top " << m.top() << "\neditor: line " << v.cursor_line
                       << " col " << v.cursor_col << " top " << v.top_line << "\ndocuments "
                       << (got == m.doc() ? "agree" : "differ") << "\ncursor bars drawn at (row,cell):" << drawn;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ModelInProcess, ::testing::Range(0, static_cast<int>(starts().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(starts()[static_cast<size_t>(info.param)].name);
                         });

}  // namespace
