// Dictionaries written into a throw-away machine and opened as at start-up,
// for tests that call the dictionary operations directly.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/conversion.h"
#include "dictionary/dict_files.h"
#include "dictionary/dict_search.h"
#include "dictionary/learning.h"
#include "platform/linux/test_hooks.h"
#include "support/harness.h"
#include "text/text_buffer.h"

// An index record as the file holds it: key trail byte, lead byte, then the
// offset, little-endian.
inline std::string index_record(uint16_t key, int32_t offset) {
    std::string r;
    r += static_cast<char>(key & 0xFF);
    r += static_cast<char>(key >> 8);
    uint32_t u = static_cast<uint32_t>(offset);
    for (int i = 0; i < 4; ++i) r += static_cast<char>((u >> (8 * i)) & 0xFF);
    return r;
}

inline std::string index_of(const std::vector<std::pair<uint16_t, int32_t>>& records) {
    std::string idx;
    for (const auto& r : records) idx += index_record(r.first, r.second);
    return idx;
}

// The key of a reading's first character (a UTF-8 string).
inline uint16_t key_of(const std::string& utf8_text) {
    std::string s = sjis(utf8_text);
    return static_cast<uint16_t>(static_cast<uint8_t>(s[0]) << 8 | static_cast<uint8_t>(s[1]));
}

// Where the line of reading (UTF-8) begins in dic, or -1.
inline int32_t line_offset(const std::string& dic, const std::string& utf8_reading) {
    std::string want = sjis(utf8_reading) + " ";
    size_t at = 0;
    while (at < dic.size()) {
        if (dic.compare(at, want.size(), want) == 0) return static_cast<int32_t>(at);
        size_t lf = dic.find('\n', at);
        if (lf == std::string::npos) break;
        at = lf + 1;
    }
    return -1;
}

class DictionaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_reset_platform();
        test_clear_keys();
        EditorFlags.learning = 0;
    }
    void TearDown() override {
        if (DictFile) fclose(DictFile);
        DictFile = nullptr;
        test_set_machine_root(nullptr);
        test_clear_keys();
        EditorFlags.learning = 0;
    }

    // Writes the two files to c:\dic and opens them as start-up does.
    void open(const std::string& idx, const std::string& dic) {
        if (DictFile) fclose(DictFile);
        DictFile = nullptr;
        machine_.write("c:\\dic\\jisyo.idx", idx);
        machine_.write("c:\\dic\\jisyo.dic", dic);
        test_set_machine_root(machine_.root().c_str());
        open_dictionary();
        ASSERT_NE(DictFile, nullptr);
        ASSERT_NE(DictWindow, nullptr);
    }
    void open(const Dictionary& d) { open(d.idx, d.dic); }
    // Builds the dictionary from UTF-8 lines and opens it; returns it.
    Dictionary open_lines(const std::vector<std::string>& utf8_lines) {
        Dictionary d = make_dictionary(utf8_lines);
        open(d);
        return d;
    }

    // jisyo.dic as it is on disk now.
    std::string dic_on_disk() {
        if (DictFile) fflush(DictFile);
        return machine_.read("c:\\dic\\jisyo.dic");
    }
    // Changes the file behind the editor's back, to tell whether a look-up
    // reads it again.
    // The bytes go into the same file, which the editor holds open.
    void overwrite_on_disk(const std::string& dic) {
        FILE* f = fopen(machine_.host("c:\\dic\\jisyo.dic").c_str(), "rb+");
        ASSERT_NE(f, nullptr);
        fwrite(dic.data(), 1, dic.size(), f);
        fclose(f);
    }

    static int32_t find(const std::string& utf8_reading) {
        return find_reading(sjis(utf8_reading).c_str());
    }
    // The candidates of a reading, first to last, as UTF-8.
    static std::vector<std::string> walk_all(const std::string& utf8_reading) {
        std::vector<std::string> out;
        std::string r = sjis(utf8_reading);
        for (char* c = get_candidate(r.c_str(), first_candidate); c;
             c = get_candidate(r.c_str(), following_candidate)) {
            out.push_back(utf8(c));
            if (out.size() > 2000) break;
        }
        return out;
    }
    // The window's bytes, as the search sees them.
    static std::string window() {
        return std::string(reinterpret_cast<const char*>(DictWindow),
                           WindowState.window_end - WindowState.window_start);
    }

    Machine machine_;
};
