#include "dos_name.h"

#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

void dos_name(const char* name, char* out, std::size_t out_size) {
    std::size_t len = std::strlen(name);
    if (len >= out_size) {
        // Cannot happen for the fixed names of this program; keep it safe.
        if (out_size > 0) out[0] = '\0';
        return;
    }
    std::memcpy(out, name, len + 1);

    struct stat st;
    if (lstat(name, &st) == 0) return;   // exact name exists (file, link or folder)

    DIR* dir = opendir(".");
    if (!dir) return;
    while (struct dirent* entry = readdir(dir)) {
        if (strcasecmp(entry->d_name, name) == 0) {
            std::memcpy(out, entry->d_name, len + 1);
            break;
        }
    }
    closedir(dir);
}
