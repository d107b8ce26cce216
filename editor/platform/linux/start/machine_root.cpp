// Where the drive folders live on Linux: MIBR_ROOT, else the mibr folder
// of $XDG_DATA_HOME (when it is absolute: the base-directory rule ignores a
// relative one), else ~/.local/share/mibr; and the read-only folder of an
// installed mibr's default font and dictionary.
#include "platform/linux/linux_platform.h"

#include <sys/stat.h>

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace {

bool root_overridden = false;
std::string root_override;
bool system_overridden = false;
std::string system_override;

const char* non_empty_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

}  // namespace

void set_machine_root_override(const char* host_path) {
    root_overridden = host_path != nullptr;
    root_override = host_path ? host_path : "";
}

std::string machine_root() {
    if (root_overridden) return root_override;
    if (const char* root = non_empty_env("MIBR_ROOT")) return root;
    if (const char* data = non_empty_env("XDG_DATA_HOME"); data && *data == '/') return std::string(data) + "/mibr";
    const char* home = non_empty_env("HOME");
    if (!home) {
        const passwd* pw = getpwuid(getuid());
        home = pw && pw->pw_dir ? pw->pw_dir : ".";
    }
    return std::string(home) + "/.local/share/mibr";
}

void set_system_data_override(const char* host_path) {
    system_overridden = host_path != nullptr;
    system_override = host_path ? host_path : "";
}

std::string system_data_folder() {
    // A root chosen on purpose (MIBR_ROOT, the tests) holds every drive.
    if (root_overridden || non_empty_env("MIBR_ROOT")) return "";
    std::string folder = system_overridden ? system_override : installed_data_folder();
    struct stat st;
    return !folder.empty() && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? folder : "";
}
