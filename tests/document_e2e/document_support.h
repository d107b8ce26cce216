// Small helpers of the document tests: LCD snapshots taken in the middle of
// a key script, file permissions, and texts as the LCD shows them.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>

#include "support/harness.h"

// "snap:" tokens naming files beside the machine, read back after the run.
class Snaps {
public:
    explicit Snaps(const Machine& m) : m_(m) {}
    std::string at(const std::string& name) const { return " snap:" + path(name) + " "; }
    Screen operator[](const std::string& name) const { return Screen::load(path(name)); }

private:
    std::string path(const std::string& name) const { return m_.root() + "/snap_" + name + ".pbm"; }
    const Machine& m_;
};

inline void make_read_only(const Machine& m, const std::string& dos_path) {
    namespace fs = std::filesystem;
    fs::permissions(m.host(dos_path), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

inline bool last_mode_is_text(const RunResult& r) {
    for (auto it = r.trace.rbegin(); it != r.trace.rend(); ++it)
        if (it->rfind("mode ", 0) == 0) return *it == "mode 3";
    return false;
}
