// DOS paths on the host: drive letters as folders of the machine root,
// backslashes as separators, names matched without regard to case, and a
// short name that stands for a long one (name_aliases.cpp) as that long
// name.  A host may let a read-only folder of its own stand in for drive d:.
#include "platform/files/dos_paths.h"
#include "platform/files/name_aliases.h"
#include "platform/frontend.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cctype>
#include <cstring>

namespace {

std::string drive_d_fallback;

}  // namespace

std::string match_entry(const std::string& dir, const std::string& name) {
    struct stat st;
    if (name == "." || name == ".." || lstat((dir + "/" + name).c_str(), &st) == 0) return name;
    std::string best;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            if (strcasecmp(e->d_name, name.c_str()) == 0 &&
                (best.empty() || std::strcmp(e->d_name, best.c_str()) < 0))
                best = e->d_name;
        }
        closedir(d);
    }
    return best.empty() ? name : best;
}

namespace {

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string drive_folder(char letter) {
    std::string folder = machine_root() + "/" + letter;
    if (letter == 'd' && !drive_d_fallback.empty() && !is_folder(folder)) return drive_d_fallback;
    return folder;
}

}  // namespace

void set_drive_d_fallback(const std::string& host_folder) { drive_d_fallback = host_folder; }

std::string dos_host_path(const char* dos_path) {
    const char* p = dos_path ? dos_path : "";
    std::string host = ".";
    if (std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':') {
        host = drive_folder(static_cast<char>(std::tolower(static_cast<unsigned char>(p[0]))));
        p += 2;
    }
    // DOS takes a slash as a separator too.
    while (*p) {
        size_t n = std::strcspn(p, "\\/");
        if (n > 0) {
            std::string name(p, n);
            std::string long_name = alias_long_name(host, name);
            host += "/" + (long_name.empty() ? match_entry(host, name) : long_name);
        }
        p += n;
        if (*p) ++p;
    }
    return host;
}
