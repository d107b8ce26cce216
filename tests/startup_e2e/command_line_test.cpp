// The command line as Linux programs read theirs: -h and -V, options before
// or after the document, "--" ending them, the front end chosen on mibr
// itself, and every usage error said with a pointer to --help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "build_info.h"
#include "support/harness.h"

namespace {

// Labels a case for SCOPED_TRACE: {"A.TXT", "-x"} gives "A.TXT -x". Nothing is quoted, so the
// result is for reading, not for a shell.
std::string joined(const std::vector<std::string>& args) {
    std::string s;
    for (const std::string& a : args) s += (s.empty() ? "" : " ") + a;
    return s;
}

const std::string try_help = "Try 'mibr --help' for the options.\n";

TEST(CommandLine, UsageErrorsSayWhyAndWhereToLook) {
    const struct {
        std::vector<std::string> args;
        // The whole of standard error, compared with ==, so one extra line or a missing newline
        // fails the case.
        std::string err;
    } cases[] = {
        {{"A.TXT", "B.TXT"}, "mibr: one document at a time: B.TXT would be a second one\n" + try_help},
        {{"--encoding=utf-8", "A.TXT", "B.TXT"}, "mibr: one document at a time: B.TXT would be a second one\n" + try_help},
        {{"-v"}, "mibr: unknown option -v\n" + try_help},
        {{"A.TXT", "-x"}, "mibr: unknown option -x\n" + try_help},
        {{"-HELP"}, "mibr: unknown option -H\n" + try_help},
        {{"A.TXT", "--bogus=1"}, "mibr: unknown option --bogus=1\n" + try_help},
        {{"A.TXT", "--encoding"}, "mibr: --encoding needs a value\n" + try_help},
        {{"--frontend=tty", "A.TXT"}, "mibr: --frontend=tty: no such front end (window, terminal, script)\n" + try_help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        // A new machine for each case: an A.TXT left by an earlier one would spoil the check that
        // none was made.
        Machine m;
        // These keys would type x, save and quit. If a bad command line got through to the editor,
        // A.TXT would appear and the last check would catch it.
        RunResult r = m.run(c.args, "F10 \"x\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 2) << r.describe();
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
        EXPECT_TRUE(r.trace.empty()) << "the editor started: " << r.describe();
        EXPECT_FALSE(m.exists("A.TXT"));
    }
}

TEST(CommandLine, HelpAndVersionWhereverTheyStand) {
    const struct {
        std::vector<std::string> args;
        // Only the start of the output: the help text goes on after its usage line.
        std::string out_starts;
    } cases[] = {
        {{"-h"}, "Usage: mibr [OPTION]... DOCUMENT\n"},
        {{"A.TXT", "--help"}, "Usage: mibr [OPTION]... DOCUMENT\n"},
        {{"-V"}, "mibr " MIBR_VERSION "\n"},
        {{"--encoding=utf-8", "A.TXT", "--version"}, "mibr " MIBR_VERSION "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Machine m;
        RunResult r = m.run(c.args, "F10 \"x\" F2 \"y\" F3");
        EXPECT_EQ(r.status, 0) << r.describe();
        // rfind from position 0 can match only at index 0, so this asks whether the output begins
        // with the text, not whether it holds it somewhere.
        EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << r.out;
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(r.trace.empty()) << "the editor started: " << r.describe();
        EXPECT_FALSE(m.exists("A.TXT"));
    }
}

// Options after the document count as before it; after "--" a word that
// looks like an option is the document.
TEST(CommandLine, OptionsAfterTheDocumentAndDocumentsAfterTwoDashes) {
    const struct {
        std::vector<std::string> args;
        const char* saved_as;
        // The saved file byte for byte. With utf-8 the line ends in a bare LF; with shift-jis, or
        // no encoding option, it ends in CR LF.
        std::string bytes;
    } cases[] = {
        {{"NEW.TXT", "--encoding=utf-8"}, "NEW.TXT", "日本語\n"},
        {{"NEW.TXT", "--encoding", "shift-jis"}, "NEW.TXT", sjis("日本語\r\n")},
        {{"--", "-NEW.TXT"}, "-NEW.TXT", sjis("日本語\r\n")},
        {{"--encoding=utf-8", "--", "--NEW"}, "--NEW", "日本語\n"},
        {{"NEW.TXT", "--frontend=script"}, "NEW.TXT", sjis("日本語\r\n")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(joined(c.args));
        Machine m;
        // Space converts the typed reading, the first Enter accepts it and the second ends the
        // line. There is no F2: the "y" after F3 has the new document saved on the way out.
        RunResult r = m.run(c.args, "\"nihongo\" Space Enter Enter F3 \"y\"");
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read(c.saved_as), c.bytes);
    }
}

// --window (and --frontend=NAME) choose the front end over MIBR_FRONTEND, as
// ./edit.sh's options did: here no display answers, and it says so.
TEST(CommandLine, TheFrontEndChosenOnTheCommandLine) {
    const struct {
        const char* option;
        const char* err;
    } cases[] = {
        {"--window", "mibr: the window front end cannot start: "},
        {"--frontend=window", "mibr: the window front end cannot start: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        Machine m;
        // MIBR_FRONTEND asks for the script here, so if it won over the option, the keys would run
        // and save A.TXT.
        RunResult r = m.run({"A.TXT", c.option}, "F10 \"x\" F2 \"y\" F3",
                            {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"MIBR_FRONTEND", "script"}});
        // Status 1, not the 2 of a usage error: the option is understood, but the front end fails
        // to start.
        EXPECT_EQ(r.status, 1) << r.describe();
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
        EXPECT_FALSE(m.exists("A.TXT"));
    }
}

}  // namespace
