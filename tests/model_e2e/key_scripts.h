// Random key scripts for the editor, each with the document and cursor that
// the key model expects, and their run through the real binary.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "key_model.h"
#include "support/harness.h"

struct WeightedKey {
    const char* key;   // a model key; "a" stands for any printable character
    int weight;
};

// Mostly typing and moving, with enough line ends, TABs, Backspaces and line
// clipboard use to reshape lines all the time.
inline const std::vector<WeightedKey>& key_weights() {
    static const std::vector<WeightedKey> weights = {
        {"a", 30},     {"Space", 3},  {"Tab", 7},    {"Enter", 7},   {"BS", 11},
        {"Left", 6},   {"Right", 10}, {"Up", 5},     {"Down", 5},    {"Home", 2},
        {"End", 3},    {"PgUp", 1},   {"PgDn", 1},   {"Ctrl+T", 1},  {"Ctrl+E", 1},
        {"Ctrl+C", 1}, {"Ctrl+D", 2}, {"Ctrl+V", 2}, {"key:00:B1", 2},
    };
    return weights;
}

// Printable characters a quoted key-script string can hold without escapes.
inline const std::string& printable_keys() {
    static const std::string chars =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-=[];',./!@#$%^&*()_+{}:<>?|`~";
    return chars;
}

// A key in the key-script language.
inline std::string script_token(const std::string& key) {
    if (key.size() == 1) return "\"" + key + "\"";
    return key;
}

struct KeyScript {
    std::vector<std::string> keys;   // model keys, after the F10 that starts direct input
    std::string doc;                 // what the model expects saved
    int row = 0, cell = 0;           // where it expects the cursor bar
    int refusals = 0;                // limit messages on the way
};

// What the model gives for doc and keys; a refused insertion must be
// followed by the key that dismisses its message.
inline KeyScript expect(const std::string& doc, const std::vector<std::string>& keys) {
    KeyModel m(doc);
    for (const std::string& k : keys) m.press(k);
    KeyScript s;
    s.keys = keys;
    s.doc = m.doc();
    s.row = m.row();
    s.cell = m.cell();
    s.refusals = m.refusals();
    return s;
}

// n random keys on doc from seed, optionally after some leading keys; Esc
// dismisses each limit message.
inline KeyScript random_script(const std::string& doc, uint32_t seed, int n,
                               const std::vector<std::string>& lead = {}) {
    std::mt19937 rng(seed);
    int total = 0;
    for (const WeightedKey& w : key_weights()) total += w.weight;
    KeyModel m(doc);
    std::vector<std::string> keys;
    for (const std::string& k : lead) {
        m.press(k);
        keys.push_back(k);
    }
    while (static_cast<int>(keys.size()) < n) {
        int pick = static_cast<int>(rng() % static_cast<uint32_t>(total));
        std::string key;
        for (const WeightedKey& w : key_weights()) {
            if (pick < w.weight) {
                key = w.key;
                break;
            }
            pick -= w.weight;
        }
        if (key == "a") key = std::string(1, printable_keys()[rng() % printable_keys().size()]);
        m.press(key);
        keys.push_back(key);
        if (m.limit_pending()) {
            m.press("Esc");
            keys.push_back("Esc");
        }
    }
    return expect(doc, keys);
}

struct ScriptRun {
    bool ok = false;
    std::string saved;
    bool cursor_found = false;
    std::string describe;   // the run's output and screen, for a failure
};

// Types F10 and the keys into the real editor on DOC.TXT, snaps the LCD,
// saves and quits; compares the file and the cursor with the model's.
inline ScriptRun run_script(const std::string& doc, const KeyScript& s) {
    Machine machine;
    machine.write("DOC.TXT", doc);
    std::string script = "F10";
    for (const std::string& k : s.keys) script += " " + script_token(k);
    script += " snap:end.pbm F2 \"y\" F3";
    RunResult r = machine.run({"DOC.TXT"}, script);
    ScriptRun out;
    out.saved = machine.exists("DOC.TXT") ? machine.read("DOC.TXT") : "(no file)";
    Screen end = Screen::load(machine.host("end.pbm"));
    out.cursor_found = end.valid && end.cursor_at(s.row, s.cell);
    // The bar is drawn once: a second one would be a bar left behind.
    std::string bars;
    int drawn = 0;
    for (int row = 0; row < KeyModel::rows; ++row) {
        for (int cell = 0; cell <= 26; ++cell) {
            if (!end.cursor_at(row, cell)) continue;
            bars += " row " + std::to_string(row) + " cell " + std::to_string(cell);
            ++drawn;
        }
    }
    out.ok = r.status == 0 && out.saved == s.doc && out.cursor_found && drawn == 1;
    out.describe = "status " + std::to_string(r.status) + ", standard error: " + r.err +
                   "\nat the snap:\n" + end.text() + "cursor bars:" + bars;
    return out;
}

// The shortest prefix of s's keys that the editor and the model disagree
// on (s itself fails): a bisection over prefix lengths, keeping a refused
// insertion together with its Esc.
inline KeyScript shortest_failing(const std::string& doc, const KeyScript& s) {
    size_t good = 0, bad = s.keys.size();
    while (bad - good > 1) {
        size_t mid = (good + bad) / 2;
        if (s.keys[mid - 1] != "Esc" && mid < s.keys.size() && s.keys[mid] == "Esc") ++mid;
        if (mid >= bad) break;
        KeyScript prefix = expect(doc, std::vector<std::string>(s.keys.begin(), s.keys.begin() + mid));
        if (run_script(doc, prefix).ok) good = mid;
        else bad = mid;
    }
    return expect(doc, std::vector<std::string>(s.keys.begin(), s.keys.begin() + bad));
}
