// The machine changes while the document is open: its folder is removed, or
// a folder takes its name.  The save then fails like any other, and the
// document goes to the backup name in the current directory.
#include "faults_e2e/faults_support.h"

namespace {

using namespace faults;

TEST(ChangedUnderTheEditor, SaveFailsAndTheBackupTakesTheDocument) {
    struct Case {
        const char* what;
        std::string document;
        std::function<void(Machine&)> change;
        std::function<bool(const Machine&)> left_alone;   // what the failed save must not touch
    };
    const std::vector<Case> cases = {
        {"the document's folder is removed", "c:\\docs\\memo.txt",
         [](Machine& m) { std::filesystem::remove_all(m.host("c:\\docs")); },
         [](const Machine& m) { return !m.exists("c:\\docs"); }},
        {"a folder takes the document's name", "MEMO.TXT",
         [](Machine& m) {
             std::filesystem::remove(m.host("MEMO.TXT"));
             std::filesystem::create_directory(m.host("MEMO.TXT"));
         },
         [](const Machine& m) {
             return std::filesystem::is_directory(m.host("MEMO.TXT")) &&
                    std::filesystem::is_empty(m.host("MEMO.TXT"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        const std::string old_text = sjis("開いていた文書\r\n");
        m.write(c.document, old_text);
        SnapGate gate(m.root() + "/opened.fifo", [&] { c.change(m); });
        ASSERT_TRUE(gate.ready());
        const std::string failed = m.root() + "/failed.pbm";
        RunResult r = m.run({c.document}, gate.token() + "F10 \"X\" F2 \"y\" snap:" + failed + " F3 \"y\"");
        gate.finish();
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_TRUE(gate.reached());
        EXPECT_EQ(gate.screen().row(0), "開いていた文書" + line_end_mark);
        EXPECT_EQ(Screen::load(failed).row(6), write_error);
        EXPECT_TRUE(c.left_alone(m));
        EXPECT_EQ(m.read("#backup#.$$$"), "X" + old_text);
    }
}

}  // namespace
