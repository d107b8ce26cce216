// What the program saw of the files it read and wrote, so that a save never
// replaces a file that someone else changed since without a word.
#include "platform/shared/replace_parts.h"
#include "platform/shared/shared_platform.h"

#include <map>

namespace {

std::map<std::string, struct stat>& seen() {
    static std::map<std::string, struct stat> files;
    return files;
}

}  // namespace

void remember_file(const std::string& host_path, const struct stat& st) { seen()[host_path] = st; }

bool remembered_file(const std::string& host_path, struct stat* st) {
    auto it = seen().find(host_path);
    if (it == seen().end()) return false;
    if (st) *st = it->second;
    return true;
}

bool same_file_unchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

void files_reset() { seen().clear(); }
