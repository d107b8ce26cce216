// Replays every input kept for the fuzz targets: the seed corpus and the
// crashes found, each of which once broke the editor.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz_editor.h"
#include "support/harness.h"

namespace {

// Runs each stored input once through the entry point of its fuzz target, taking the files of a
// target's corpus and regressions directories in sorted name order. The entries stop the whole
// program on a broken invariant, so their return value is ignored and reaching the end of a replay
// is the pass.
std::vector<std::string> files_in(const std::string& dir) {
    std::vector<std::string> files;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') files.push_back(dir + "/" + e->d_name);
        closedir(d);
    }
    // readdir promises no order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const char* target, int (*entry)(const uint8_t*, size_t)) {
    const std::string base = std::string(FUZZ_INPUTS_DIR) + "/";
    int replayed = 0;
    for (const char* kind : {"corpus/", "regressions/"}) {
        for (const std::string& file : files_in(base + kind + target)) {
            SCOPED_TRACE(file);
            const std::string bytes = read_whole_file(file);
            entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    // A directory that cannot be opened yields an empty list, so a wrong path would otherwise pass
    // unnoticed.
    EXPECT_GT(replayed, 0) << "no inputs kept for " << target;
}

}  // namespace

TEST(FuzzInputs, Keys) { replay("keys", fuzz_keys); }
TEST(FuzzInputs, Documents) { replay("document", fuzz_document); }
TEST(FuzzInputs, Dictionaries) { replay("dictionary", fuzz_dictionary); }
TEST(FuzzInputs, Fonts) { replay("font", fuzz_font); }
