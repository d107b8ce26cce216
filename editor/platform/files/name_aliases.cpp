// Short names that stand for long ones: a host gives the editor the short
// name of a file whose own name DOS cannot take, and every DOS path that
// ends in it, in that folder, leads to the long-named file.
#include "platform/files/dos_paths.h"
#include "platform/files/name_aliases.h"
#include "platform/files/short_names.h"

#include <dirent.h>
#include <strings.h>

#include <vector>

namespace {

struct Alias {
    std::string folder;      // the host folder, as dos_host_path spells it
    std::string short_name;  // upper case, 8.3
    std::string long_name;
};

// Never destroyed: the host's messages at the program's end still name
// the files by their long names.
std::vector<Alias>& aliases() {
    static auto* all = new std::vector<Alias>;
    return *all;
}

}  // namespace

std::string free_short_name(const std::string& host_folder, const std::string& long_name) {
    std::vector<std::string> taken;
    for (const Alias& a : aliases())
        if (a.folder == host_folder) taken.push_back(a.short_name);
    DIR* d = opendir(host_folder.c_str());
    if (!d) return "";
    while (dirent* e = readdir(d)) taken.push_back(e->d_name);
    closedir(d);
    return make_short_name(long_name, taken);
}

std::string alias_in_folder(const std::string& host_folder, const std::string& long_name) {
    for (const Alias& a : aliases())
        if (a.folder == host_folder && a.long_name == long_name) return a.short_name;
    std::string name = free_short_name(host_folder, long_name);
    if (!name.empty()) aliases().push_back({host_folder, name, long_name});
    return name;
}

std::string alias_long_name(const std::string& host_folder, const std::string& name) {
    for (const Alias& a : aliases())
        if (a.folder == host_folder && strcasecmp(a.short_name.c_str(), name.c_str()) == 0) return a.long_name;
    return "";
}

std::string shown_name(const char* dos_path) {
    std::string path = dos_path ? dos_path : "";
    // Only a bare name in the current folder is ever an alias the user
    // did not type.
    if (path.find_first_of("\\/:") == std::string::npos) {
        std::string long_name = alias_long_name(".", path);
        if (!long_name.empty()) return long_name;
    }
    return path;
}

void aliases_reset() { aliases().clear(); }
