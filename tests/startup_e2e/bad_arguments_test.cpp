// Command lines and key scripts that the program cannot take: an unknown
// option, "-" (standard input is no document), an endless or binary key
// script.  Each is a usage error with a message and status 2, before the
// editor starts, and an endless script is refused in bounded memory.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/harness.h"

namespace {

struct ArgumentCase {
    std::vector<std::string> args;
    std::string message;
};

TEST(BadArguments, UnknownOptionsAndStandardInputAreUsageErrors) {
    const std::vector<ArgumentCase> cases = {
        {{"--bogus"}, "mibr: unknown option --bogus\nTry 'mibr --help' for the options.\n"},
        {{"--bogus", "MEMO.TXT"}, "mibr: unknown option --bogus\nTry 'mibr --help' for the options.\n"},
        {{"MEMO.TXT", "--verbose=2"}, "mibr: unknown option --verbose=2\nTry 'mibr --help' for the options.\n"},
        {{"--encoding=utf-8", "--x"}, "mibr: unknown option --x\nTry 'mibr --help' for the options.\n"},
        {{"-"},
         "mibr: '-' names no document: documents are not read from standard input\n"
         "Try 'mibr --help' for how to name one.\n"},
    };
    for (const ArgumentCase& c : cases) {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        Machine m;
        RunResult r = m.run(c.args, "F3");
        EXPECT_EQ(r.status, 2) << r.describe();
        EXPECT_EQ(r.err, c.message);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.trace.empty()) << "the editor started: " << r.describe();
        EXPECT_FALSE(m.exists("MEMO.TXT"));
    }
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool sanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
#else
constexpr bool sanitized = false;
#endif

// Runs mibr MEMO.TXT with the key script keys under a limit of its address
// space (ulimit -v, in KiB).
RunResult run_limited(const Machine& m, const std::string& keys, int kib) {
    return m.run_program("/bin/sh",
                         {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" MEMO.TXT", MIBR_BINARY},
                         {{"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", keys}, {"MIBR_TRACE", m.host("run.trace")}});
}

TEST(BadArguments, AnEndlessKeyScriptIsRefusedInBoundedMemory) {
    if (sanitized) GTEST_SKIP() << "the sanitizers reserve more address space than the limit allows";
    constexpr int limit_kib = 256 * 1024;
    Machine m;
    // The limit lets an ordinary run through.
    const std::string keys = m.host("ok.keys");
    std::ofstream(keys) << "F10 \"x\" F2 \"y\" F3\n";
    RunResult ok = run_limited(m, keys, limit_kib);
    EXPECT_EQ(ok.status, 0) << ok.describe();
    EXPECT_EQ(m.read("MEMO.TXT"), "x");

    RunResult endless = run_limited(m, "/dev/zero", limit_kib);
    EXPECT_EQ(endless.status, 2) << endless.describe();
    EXPECT_FALSE(endless.timed_out);
    EXPECT_EQ(endless.err, "mibr: key script /dev/zero: larger than 1048576 bytes, the most a key script holds\n"
                           "mibr: the script front end cannot start\n");
    EXPECT_EQ(m.read("MEMO.TXT"), "x");
}

TEST(BadArguments, ABinaryKeyScriptIsAUsageError) {
    Machine m;
    RunResult r = m.run({"MEMO.TXT"}, std::string("F10 \"ab\"\n\x7f" "ELF\x02\x01\x01\x00", 17));
    EXPECT_EQ(r.status, 2) << r.describe();
    EXPECT_NE(r.err.find("line 2: the byte 7Fh, which no key script holds (it is not text)"), std::string::npos)
        << r.err;
    EXPECT_TRUE(r.trace.empty()) << r.describe();
}

}  // namespace
