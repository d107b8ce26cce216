// A new document takes the locale's form: UTF-8 with LF under a UTF-8
// locale (the first of LC_ALL, LC_CTYPE and LANG that is set), else the
// editor's own Shift-JIS with CR LF; --encoding picks either, and a
// document that exists keeps its own form whatever the locale.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/harness.h"

namespace {

const char* const two_lines = "\"nihongo\" Space Enter Enter F10 \"abc\" F3 \"y\"";

TEST(NewDocumentForm, FollowsTheLocale) {
    const std::string utf8_form = "日本語\nabc";
    const std::string sjis_form = sjis("日本語\r\nabc");
    const struct {
        std::map<std::string, std::string> env;
        std::vector<std::string> options;
        std::string saved;
    } cases[] = {
        {{{"LANG", "C.UTF-8"}}, {}, utf8_form},
        {{{"LANG", "C"}}, {}, sjis_form},
        {{{"LANG", "ja_JP.utf8"}}, {}, utf8_form},
        {{{"LANG", "ja_JP.eucJP"}}, {}, sjis_form},
        {{{"LANG", "ja_JP.SJIS"}}, {}, sjis_form},
        {{{"LANG", "C"}, {"LC_CTYPE", "en_US.UTF-8"}}, {}, utf8_form},
        {{{"LANG", "C.UTF-8"}, {"LC_ALL", "C"}}, {}, sjis_form},
        {{{"LANG", "C.UTF-8"}, {"LC_ALL", ""}, {"LC_CTYPE", ""}}, {}, utf8_form},
        {{{"LANG", "C.UTF-8"}}, {"--encoding=shift-jis"}, sjis_form},
        {{{"LANG", "C"}}, {"--encoding=utf-8"}, utf8_form},
        {{{"LANG", "C.UTF-8"}, {"MIBR_ENCODING", "shift-jis"}}, {}, sjis_form},
    };
    for (const auto& c : cases) {
        std::string what;
        for (const auto& [name, value] : c.env) what += name + "=" + value + " ";
        for (const std::string& o : c.options) what += o;
        SCOPED_TRACE(what);
        Machine m;
        std::vector<std::string> args = c.options;
        args.push_back("NEW.TXT");
        RunResult r = m.run(args, two_lines, c.env);
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("NEW.TXT"), c.saved);
    }
}

// The locale decides nothing for a file that has a form of its own; a file
// of plain ASCII, which is both, goes on in the locale's.
TEST(NewDocumentForm, AFileThatExistsKeepsItsOwn) {
    const struct {
        const char* locale;
        std::string file;
        std::string saved;
    } cases[] = {
        {"C.UTF-8", sjis("漢字\r\n"), sjis("漢字\r\n日本語\r\nabc")},
        {"C", "漢字\n", "漢字\n日本語\nabc"},
        {"C.UTF-8", "memo\r\n", "memo\r\n日本語\r\nabc"},
        {"C.UTF-8", "memo\n", "memo\n日本語\nabc"},
        {"C", "memo\n", "memo\n" + sjis("日本語\nabc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + c.file);
        Machine m;
        m.write("OLD.TXT", c.file);
        RunResult r = m.run({"OLD.TXT"}, std::string("Ctrl+E ") + two_lines, {{"LANG", c.locale}});
        EXPECT_EQ(r.status, 0) << r.describe();
        EXPECT_EQ(m.read("OLD.TXT"), c.saved);
    }
}

}  // namespace
