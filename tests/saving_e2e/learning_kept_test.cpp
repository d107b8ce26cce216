// A learned candidate order reaches jisyo.dic when it is learned, not when
// the program ends: an editor killed afterwards keeps it.
#include "saving_e2e/saving_support.h"

#include <dirent.h>
#include <signal.h>

#include <climits>
#include <cstdlib>

namespace {

using namespace saving;

// The mibr process whose current directory is dir, 0 when there is none.
pid_t editor_in(const std::string& dir) {
    char* wanted = realpath(dir.c_str(), nullptr);
    char* binary = realpath(MIBR_BINARY, nullptr);
    pid_t found = 0;
    if (DIR* d = opendir("/proc")) {
        while (dirent* e = readdir(d)) {
            pid_t pid = std::atoi(e->d_name);
            if (pid <= 0) continue;
            std::string base = std::string("/proc/") + e->d_name;
            char cwd[PATH_MAX], exe[PATH_MAX];
            ssize_t n = readlink((base + "/cwd").c_str(), cwd, sizeof cwd - 1);
            ssize_t x = readlink((base + "/exe").c_str(), exe, sizeof exe - 1);
            if (n <= 0 || x <= 0) continue;
            cwd[n] = exe[x] = '\0';
            if (wanted && binary && std::strcmp(cwd, wanted) == 0 && std::strcmp(exe, binary) == 0) found = pid;
        }
        closedir(d);
    }
    std::free(wanted);
    std::free(binary);
    return found;
}

TEST(LearningKept, ASignalAfterLearningLosesNothing) {
    for (int sig : {SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(strsignal(sig));
        Machine m;
        const std::string before = m.read("c:\\dic\\jisyo.dic");
        pid_t editor = 0;
        SnapGate gate(m.root() + "/learned.fifo", [&] {
            editor = editor_in(m.cwd());
            if (editor > 0) kill(editor, sig);
        });
        ASSERT_TRUE(gate.ready());
        // Learning on; かんじ converted to its second candidate, 感じ, and
        // committed; then the editor is killed while it waits.
        RunResult r = m.run({"MEMO.TXT"}, "F4 \"kannji\" Space Space Enter" + gate.token() + "F3 \"n\"");
        gate.finish();
        ASSERT_TRUE(gate.reached());
        EXPECT_GT(editor, 0);
        EXPECT_EQ(r.status, -1) << r.describe();
        std::string after = m.read("c:\\dic\\jisyo.dic");
        EXPECT_EQ(after.size(), before.size());
        EXPECT_NE(after.find(sjis("かんじ /感じ/漢字/幹事/")), std::string::npos) << utf8(after);
        EXPECT_FALSE(m.exists("MEMO.TXT"));
    }
}

}  // namespace
