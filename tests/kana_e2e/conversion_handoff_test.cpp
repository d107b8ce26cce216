// What the kana input line does with the key that ends a conversion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/harness.h"

namespace {

struct Converted {
    RunResult run;
    std::string saved;
    std::string status;   // row 6 where the script holds "SNAP", as UTF-8
};

// Types the script into a new document with a dictionary that knows only
// かな, then saves and quits.
Converted type_with_dictionary(const std::string& keys) {
    Machine m;
    m.install_dictionary(make_dictionary({"かな /仮名/"}));
    const std::string snap = m.root() + "/conversion.pbm";
    std::string script = keys;
    size_t at = script.find("SNAP");
    if (at != std::string::npos) script.replace(at, 4, "snap:" + snap);
    Converted c;
    c.run = m.run({"CONV.TXT"}, script + " F2 \"y\" F3");
    if (m.exists("CONV.TXT")) c.saved = m.read("CONV.TXT");
    Screen s = Screen::load(snap);
    if (s.valid) c.status = s.row(6);
    return c;
}

TEST(ConversionHandoff, KeysThatEndTheConversion) {
    struct Case {
        const char* what;
        std::string keys;
        std::string saved;    // UTF-8
        std::string status;   // UTF-8, at SNAP
    };
    const std::vector<Case> cases = {
        {"Enter commits and closes the line", "\"kana\" Space SNAP Enter", "仮名", "仮名＿"},
        {"after Enter the status row is blank", "\"kana\" Space Enter SNAP \"i\" Enter", "仮名い", ""},
        {"a letter commits and begins the next composition", "\"kana\" Space \"k\" SNAP \"a\" Enter", "仮名か",
         "ｋ＿"},
        {"Esc goes back to the kana", "\"kana\" Space Esc SNAP \"i\" Enter", "かない", "かな＿"},
        {"Backspace goes back and takes the last piece", "\"kana\" Space BS SNAP Enter", "か", "か＿"},
        {"a reading the dictionary lacks stays kana", "\"kaki\" Space \"ku\" Enter", "かきく", ""},
        {"a function key leaves the composition going", "\"kana\" Space F5 \"i\" Enter", "かない", ""},
        // Alt+keypad bytes beyond ASCII begin no composition: the line closes
        // and no waiting composition stays on the status row.
        {"a byte beyond ASCII commits and closes the line", "\"kana\" Space key:00:B1 SNAP \"i\" Enter",
         "仮名い", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Converted r = type_with_dictionary(c.keys);
        EXPECT_EQ(r.run.status, 0) << r.run.err;
        EXPECT_EQ(r.saved, sjis(c.saved)) << utf8(r.saved);
        if (c.keys.find("SNAP") != std::string::npos) {
            EXPECT_EQ(r.status, c.status);
        }
    }
}

}  // namespace
