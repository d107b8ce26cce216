// mibr --desktop [FILE]: how the desktop's menu and file manager start the
// editor (mibr.desktop).  It opens the window front end, unless an option or
// MIBR_FRONTEND names another, and, with no document named, MEMO.TXT in the
// user's documents folder (XDG_DOCUMENTS_DIR of user-dirs.dirs, else the
// home folder), which it says on standard error and in desktop_notice() by
// the name of the file the editor takes for it (memo.txt, when that is
// there).
#include "platform/linux/start/host_start.h"
#include "platform/files/dos_paths.h"
#include "platform/screen/host_line.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

constexpr char memo_name[] = "MEMO.TXT";

std::string document;  // the path handed to the editor
std::string notice;

std::string home_folder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return home;
    const passwd* pw = getpwuid(getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

bool is_folder(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// XDG_DOCUMENTS_DIR as xdg-user-dirs writes it in user-dirs.dirs: a quoted
// "$HOME/Documents" or absolute path.  "" when the file does not name one.
std::string user_dirs_documents(const std::string& home) {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config == '/' ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
    std::ifstream in(file);
    const std::string key = "XDG_DOCUMENTS_DIR=";
    std::string found;
    for (std::string line; std::getline(in, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        if (value.size() < 2 || value.front() != '"' || value.find('"', 1) == std::string::npos) continue;
        value = value.substr(1, value.find('"', 1) - 1);
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            found = home + value.substr(5);
        else if (!value.empty() && value[0] == '/')
            found = value;
    }
    return found;
}

std::string documents_folder() {
    std::string home = home_folder();
    const char* env = std::getenv("XDG_DOCUMENTS_DIR");
    if (env && *env == '/' && is_folder(env)) return env;
    std::string documents = user_dirs_documents(home);
    return is_folder(documents) ? documents : home;
}

}  // namespace

void start_from_desktop(int* argc, char** argv) {
    const char* frontend = std::getenv("MIBR_FRONTEND");
    if (!frontend || !*frontend) setenv("MIBR_FRONTEND", "window", 1);
    // A file chosen in the file manager (%f) is the editor's as it is.
    if (*argc > 1) return;
    std::string folder = documents_folder();
    document = (folder == "/" ? "" : folder) + "/" + memo_name;
    // The editor takes a file that differs only in case for its name.
    const std::string name = match_entry(folder, memo_name);
    notice = "No document named: editing " + name + " in " + folder;
    std::fprintf(stderr, "mibr: %s\n", notice.c_str());
    // A window started from the menu has no terminal to read that in: the
    // host's line (its title) says it until the first key.
    host_message("Editing " + name + " in " + folder, false);
    argv[1] = &document[0];
    argv[2] = nullptr;
    *argc = 2;
}

const char* desktop_notice() { return notice.c_str(); }
