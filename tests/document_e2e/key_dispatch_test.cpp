// Keys the main loop does not claim: what each of them puts into the text.
#include <gtest/gtest.h>

#include <string>

#include "document_e2e/document_support.h"

namespace {

struct DispatchCase {
    const char* keys;       // typed into a new document
    const char* saved;      // the file after F3 "y"; null when nothing may change
};

const DispatchCase dispatch_cases[] = {
    {"Tab", "\t"},
    {"F10 \"a\" Enter \"b\"", "a\r\nb"},
    {"F10 \"a\" key:32:0D \"b\"", "a\r\nb"},            // Ctrl+M is a CR too
    {"F10 \"ab\" BS", "a"},
    {"F10 \"ab\" Ctrl+H", "a"},
    {"F10 \"a\" Enter BS \"b\"", "ab"},                 // Backspace joins the lines
    {"Space", " "},                                    // kana mode: the space goes in directly
    {"key:00:B1", "\xB1"},                             // half-width katakana, kana mode or not
    {"F10 key:00:82 key:00:B1", "\xB1"},               // a lone lead byte never goes in
    {"F10 key:00:E0 key:00:FC key:00:9F key:00:81", nullptr},
    // An input method types a double-byte character as its two bytes at
    // once; a trail byte in the ASCII range is no romaji then.
    {"{ key:00:93 key:00:FA } { key:00:96 key:00:7B }", "\x93\xFA\x96\x7B"},  // 日本
    {"F10 { key:00:E0 key:00:40 } { key:00:81 key:00:FC }", "\xE0\x40\x81\xFC"},
    {"F10 { key:00:82 key:00:3F } { key:00:82 key:1E:61 }", "?a"},       // no trail byte: lone
    {"F10 { key:00:82 key:00:FD }", "\xFD"},
    {"F10 { key:00:82 key:00:7F }", "\x7F"},
    {"F10 key:0E:7F key:00:80 key:00:A0 key:00:DF key:00:FD key:00:FF", "\x7F\x80\xA0\xDF\xFD\xFF"},
    {"F10 \"~!\" ", "~!"},
    {"BS", nullptr},                                   // column 0 of line 0
    {"Esc Del Ins F5 F6 F7 F8 F9 ShiftTab Ctrl+A Ctrl+Z", nullptr},
    {"F10 Esc Del Ins F5 F6 F7 F8 F9 ShiftTab Ctrl+A Ctrl+Z", nullptr},
};

TEST(KeyDispatch, WhatEachKeyInserts) {
    for (const DispatchCase& c : dispatch_cases) {
        Machine m;
        // When nothing changed, F3 quits at once; a prompt would wait for a
        // key that the script does not have.
        RunResult r = m.run({"NEW.TXT"}, std::string(c.keys) + (c.saved ? " F3 \"y\"" : " F3"));
        EXPECT_EQ(r.status, 0) << c.keys << " " << r.err;
        if (c.saved) {
            EXPECT_EQ(m.read("NEW.TXT"), c.saved) << c.keys;
        } else {
            EXPECT_FALSE(m.exists("NEW.TXT")) << c.keys;
        }
    }
}

// In kana mode a letter opens the kana input line, which takes the keys
// until Enter puts the kana into the text.
TEST(KeyDispatch, LettersComposeKanaFirst) {
    Machine m;
    Snaps snap(m);
    RunResult r = m.run({"NEW.TXT"}, "\"ka\"" + snap.at("composing") + "Enter F10 \"ka\" F3 \"y\"");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(snap["composing"].row(0), "¶");
    EXPECT_EQ(m.read("NEW.TXT"), sjis("か") + "ka");
}

}  // namespace
