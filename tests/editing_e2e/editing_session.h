// Driving the real editor on one document: a key script with named LCD
// snaps, then the saved bytes and the screens read back.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/harness.h"

inline std::string repeat(const std::string& s, int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += s;
    return out;
}

const std::string line_end_mark = "\xc2\xb6";   // ¶

struct Session {
    Machine machine;
    RunResult result;
    std::string saved;                   // DOC.TXT after the run ("" if absent)
    bool saved_exists = false;
    std::map<std::string, Screen> snaps;

    // Runs mibr on DOC.TXT (written first unless doc is null) with the key
    // script; "snap:NAME" tokens in the script become LCD snaps read back
    // into snaps[NAME].
    void run(const std::string* doc, const std::string& keys) {
        if (doc != nullptr) machine.write("DOC.TXT", *doc);
        std::string script;
        std::vector<std::string> names;
        size_t i = 0;
        while (i < keys.size()) {
            size_t at = keys.find("snap:", i);
            if (at == std::string::npos) {
                script += keys.substr(i);
                break;
            }
            script += keys.substr(i, at - i);
            size_t end = keys.find_first_of(" \n", at);
            if (end == std::string::npos) end = keys.size();
            std::string name = keys.substr(at + 5, end - at - 5);
            names.push_back(name);
            script += "snap:" + name + ".pbm";
            i = end;
        }
        result = machine.run({"DOC.TXT"}, script);
        saved_exists = machine.exists("DOC.TXT");
        if (saved_exists) saved = machine.read("DOC.TXT");
        for (const std::string& n : names) snaps[n] = Screen::load(machine.host(n + ".pbm"));
    }
    void run(const std::string& doc, const std::string& keys) { run(&doc, keys); }

    const Screen& snap(const std::string& name) {
        Screen& s = snaps[name];
        EXPECT_TRUE(s.valid) << "no snap " << name;
        return s;
    }
    // Text rows 0..n-1 of a snap.
    std::vector<std::string> rows(const std::string& name, int n = 7) {
        const Screen& s = snap(name);
        std::vector<std::string> out;
        for (int r = 0; r < n; ++r) out.push_back(s.row(r));
        return out;
    }
};
