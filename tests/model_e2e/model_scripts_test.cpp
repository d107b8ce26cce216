// Random key scripts typed into the real editor, each checked against the
// key model: the saved document byte for byte and the cursor's cell at the
// end.  Seeds are fixed, so every run types the same scripts.
#include <gtest/gtest.h>

#include "key_scripts.h"
#include "start_documents.h"

namespace {

// Where the model's document and the saved one part, with some bytes around.
std::string first_difference(const std::string& want, const std::string& got) {
    size_t at = 0;
    while (at < want.size() && at < got.size() && want[at] == got[at]) ++at;
    if (at == want.size() && at == got.size()) return "documents agree";
    const size_t from = at > 40 ? at - 40 : 0;
    return "documents part at byte " + std::to_string(at) + " of " + std::to_string(want.size()) +
           "/" + std::to_string(got.size()) + "\nmodel: " + testing::PrintToString(want.substr(from, 80)) +
           "\nsaved: " + testing::PrintToString(got.substr(from, 80));
}


// Scripts per start document and keys per script.
constexpr int scripts_per_start = 16;
constexpr int keys_per_script = 600;

class ModelScripts : public ::testing::TestWithParam<int> {};

TEST_P(ModelScripts, EditorAgreesWithTheModel) {
    const Start& start = starts()[static_cast<size_t>(GetParam())];
    int refusals = 0;
    for (int k = 0; k < scripts_per_start; ++k) {
        const uint32_t seed = static_cast<uint32_t>(1000 * GetParam() + k + 1);
        SCOPED_TRACE("seed " + std::to_string(seed));
        KeyScript s = random_script(start.doc, seed, keys_per_script, start.lead);
        refusals += s.refusals;
        ScriptRun run = run_script(start.doc, s);
        if (run.ok) continue;
        KeyScript shortest = shortest_failing(start.doc, s);
        ScriptRun again = run_script(start.doc, shortest);
        std::string keys;
        for (const std::string& key : shortest.keys) keys += script_token(key) + " ";
        ADD_FAILURE() << "keys after F10: " << keys << "\nmodel: row " << shortest.row << " cell "
                      << shortest.cell << (again.cursor_found ? " (found)" : " (not there)") << "\n"
                      << first_difference(shortest.doc, again.saved) << "\n"
                      << again.describe;
        return;
    }
    // The starts at a limit must reach it.
    const std::string name = start.name;
    if (name == "line_cap" || name == "line_cap_tab" || name == "past_the_cap" || name == "byte_limit") {
        EXPECT_GT(refusals, 0) << "no script met the limit";
    }
}

INSTANTIATE_TEST_SUITE_P(Starts, ModelScripts, ::testing::Range(0, static_cast<int>(starts().size())),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return std::string(starts()[static_cast<size_t>(info.param)].name);
                         });

// The two sequences that went wrong, with the text the keys must give.
TEST(ModelCases, RightPastAWrappingTabAfterAnEdit) {
    std::vector<std::string> plain, edited;
    for (int k = 0; k < 24; ++k) plain.push_back("Right");
    edited = plain;
    edited.insert(edited.end(), {"j", "BS"});
    for (auto* keys : {&plain, &edited}) {
        keys->insert(keys->end(), {"Right", "Q"});
        KeyScript s = expect(tab_wrap, *keys);
        EXPECT_EQ(s.doc, "abcdefghijklmnopqrstuvwx\tQqK");
        ScriptRun run = run_script(tab_wrap, s);
        EXPECT_TRUE(run.ok) << testing::PrintToString(run.saved) << "\n" << run.describe;
    }
}

TEST(ModelCases, EnterAfterAFullLine) {
    const std::string doc = std::string(26, 'a') + "b";
    KeyScript s = expect(doc, {"End", "Enter", "c"});
    EXPECT_EQ(s.doc, std::string(26, 'a') + "\r\ncb");
    ScriptRun run = run_script(doc, s);
    EXPECT_TRUE(run.ok) << testing::PrintToString(run.saved) << "\n" << run.describe;
}

TEST(ModelCases, EnterOnTheLastHeldLine) {
    KeyScript s = expect(at_the_cap("abc"), {"Ctrl+E", "x", "Enter", "Esc", "y"});
    EXPECT_EQ(s.doc, at_the_cap("abcxy"));
    EXPECT_EQ(s.refusals, 1);
    ScriptRun run = run_script(at_the_cap("abc"), s);
    EXPECT_TRUE(run.ok) << testing::PrintToString(run.saved.substr(run.saved.size() - 20)) << "\n"
                        << run.describe;
}

}  // namespace
