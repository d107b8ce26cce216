// The text that a hang-up or a termination kept beside its document
// (MEMO.TXT.mibr-save, then MEMO.TXT.mibr-save-2 ...): where it goes, and
// the notice of the next start of that document.
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"
#include "platform/screen/host_line.h"
#include "platform/files/dos_paths.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::string notice;

std::string folder_part(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
}

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// "", or "-" and a number: the names a kept file is given.
bool kept_suffix(const char* s) {
    if (*s == '\0') return true;
    if (*s != '-' || s[1] == '\0') return false;
    for (++s; *s; ++s)
        if (*s < '0' || *s > '9') return false;
    return true;
}

}  // namespace

std::string kept_text_path(const char* document) {
    std::string host = dos_host_path(document);
    // A new document whose folder is missing is saved under its base name
    // in the current directory: its text is kept there too.
    if (!is_folder(folder_part(host))) {
        const char* base = std::strrchr(host.c_str(), '/');
        host = base ? base + 1 : host;
    }
    if (host.rfind("./", 0) == 0) host.erase(0, 2);
    return host + ".mibr-save";
}

void tell_kept_text(int argc, char** argv) {
    notice.clear();
    if (argc < 2) return;
    const std::string kept = kept_text_path(argv[1]);
    const std::string folder = folder_part(kept);
    const size_t slash = kept.rfind('/');
    const std::string name = slash == std::string::npos ? kept : kept.substr(slash + 1);
    std::vector<std::string> found;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::strncmp(e->d_name, name.c_str(), name.size()) == 0 && kept_suffix(e->d_name + name.size()))
                found.push_back(e->d_name);
        closedir(d);
    }
    if (found.empty()) return;
    std::sort(found.begin(), found.end());
    std::string names;
    for (const std::string& f : found) names += (names.empty() ? "" : ", ") + f;
    notice = std::string(argv[1]) + ": the unsaved text of an earlier run, ended by a hang-up or a termination, is in " +
             names;
    std::fprintf(stderr, "mibr: %s\n", notice.c_str());
    std::fflush(stderr);
    // The host's line has room for the names alone; they come before any
    // other word of the start.
    host_start_message("unsaved text kept: " + names, true);
}

const std::string& kept_text_notice() { return notice; }
