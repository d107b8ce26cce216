// What the end of a run tells: an LCD image that was asked for and could
// not be written makes a run that would have ended with 0 end with 3, and a
// trace file that cannot be written is named on standard error.
#include "saving_e2e/saving_support.h"

namespace {

using namespace saving;

const std::string nowhere = "/nonexistent-folder/image.pbm";

TEST(RunStatus, LostImagesEndTheRunWithThree) {
    struct ImageCase {
        const char* what;
        std::string keys;
        std::map<std::string, std::string> env;
        int status;
        std::string message;
    };
    const std::vector<ImageCase> cases = {
        {"a snap", "snap:" + nowhere + " F3", {}, 3, "mibr: cannot write the snap " + nowhere + "\n"},
        {"the screen image", "F3", {{"MIBR_SCREEN", nowhere}}, 3,
         "mibr: cannot write the screen image " + nowhere + "\n"},
        // A run that fails on its own keeps its own status.
        {"a snap, then the key script ends", "snap:" + nowhere, {}, 2,
         "mibr: cannot write the snap " + nowhere + "\nkey script ended\n"},
        {"both written", "snap:shown.pbm F3", {}, 0, ""},
    };
    for (const ImageCase& c : cases) {
        SCOPED_TRACE(c.what);
        Machine m;
        RunResult r = m.run({"MEMO.TXT"}, c.keys, c.env);
        EXPECT_EQ(r.status, c.status) << r.describe();
        EXPECT_EQ(r.err, c.message);
    }
}

TEST(RunStatus, AnUnwritableTraceIsNamedOnce) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, "F10 \"abc\" F2 \"y\" F3", {{"MIBR_TRACE", "/nonexistent-folder/trace"}});
    EXPECT_EQ(r.status, 0) << r.describe();
    EXPECT_EQ(r.err, "mibr: cannot write the trace /nonexistent-folder/trace: No such file or directory\n");
    EXPECT_EQ(m.read("MEMO.TXT"), "abc");
}

}  // namespace
