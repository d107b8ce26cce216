// What the program saw of the files it read and wrote, so that a save never
// replaces a file that someone else changed since without a word.
#include "platform/files/replace_parts.h"
#include "platform/files/file_stamps.h"

#include <map>

namespace {

// DOS names are the same in either case, and with either slash.
std::string key_of(const char* dos_path) {
    std::string key = dos_path ? dos_path : "";
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c == '/') c = '\\';
    }
    return key;
}

std::map<std::string, struct stat>& seen() {
    static std::map<std::string, struct stat> files;
    return files;
}

}  // namespace

void remember_file(const char* dos_path, const struct stat& st) { seen()[key_of(dos_path)] = st; }

bool remembered_file(const char* dos_path, struct stat* st) {
    auto it = seen().find(key_of(dos_path));
    if (it == seen().end()) return false;
    if (st) *st = it->second;
    return true;
}

// Any write changes the change time too, and no one but the system can set
// it back: a rewrite of the same size with its modification time put back
// still shows.
bool same_file_unchanged(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void files_reset() { seen().clear(); }
