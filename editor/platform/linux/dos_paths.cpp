// DOS paths on the host: drive letters as folders of the machine root,
// backslashes as separators, names matched without regard to case.  An
// installed mibr on its default root also finds its read-only default font
// and dictionary on drive d:, the system data folder.
#include "platform/linux/linux_platform.h"

#include "build_info.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

bool root_overridden = false;
std::string root_override;
bool system_overridden = false;
std::string system_override;

const char* non_empty_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The entry of folder dir named name, or else the one that differs from it
// only in ASCII case (the first by byte order when several do); name itself
// when there is none, so that a created file takes the name as typed.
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

bool is_folder(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string drive_folder(char letter) {
    std::string folder = machine_root() + "/" + letter;
    if (letter == 'd' && !is_folder(folder)) {
        std::string system = system_data_folder();
        if (!system.empty()) return system;
    }
    return folder;
}

}  // namespace

void set_system_data_override(const char* host_path) {
    system_overridden = host_path != nullptr;
    system_override = host_path ? host_path : "";
}

std::string system_data_folder() {
    // A root chosen on purpose (MIBR_ROOT, the tests) holds every drive.
    if (root_overridden || non_empty_env("MIBR_ROOT")) return "";
    std::string folder = system_overridden ? system_override : MIBR_SYSTEM_DATA_DIR;
    return !folder.empty() && is_folder(folder) ? folder : "";
}

bool drive_d_is_system_data() {
    std::string system = system_data_folder();
    return !system.empty() && drive_folder('d') == system;
}

void set_machine_root_override(const char* host_path) {
    root_overridden = host_path != nullptr;
    root_override = host_path ? host_path : "";
}

std::string machine_root() {
    if (root_overridden) return root_override;
    if (const char* root = non_empty_env("MIBR_ROOT")) return root;
    if (const char* data = non_empty_env("XDG_DATA_HOME")) return std::string(data) + "/mibr";
    const char* home = non_empty_env("HOME");
    if (!home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.local/share/mibr";
}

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
        if (n > 0) host += "/" + match_entry(host, std::string(p, n));
        p += n;
        if (*p) ++p;
    }
    return host;
}
