// Replacing a file's whole content so that a failure at any point leaves
// the old file as it was: write a temporary file beside it, flush it to the
// disk, then rename it over the old one.
#include "platform/platform.h"
#include "platform/shared/shared_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

bool write_all(int fd, const unsigned char* p, size_t count) {
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

}  // namespace

int dos_replace_file(const char* path, const void* data, size_t count) {
    if (!path || (!data && count > 0)) return -1;
    std::string target = dos_host_path(path);
    struct stat st;
    bool exists = stat(target.c_str(), &st) == 0;
    if (exists) {
        if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return -1;
        // A link is kept: the file it leads to is the one replaced.
        char real[PATH_MAX];
        if (realpath(target.c_str(), real)) target = real;
    }

    std::string temp = folder_of(target) + "/.mibr-save-XXXXXX";
    int fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    bool ok = fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode()) == 0;
    if (ok && exists && (st.st_uid != geteuid() || st.st_gid != getegid()))
        (void)!fchown(fd, st.st_uid, st.st_gid);  // only root can; others keep their own
    ok = ok && write_all(fd, static_cast<const unsigned char*>(data), count);
    ok = ok && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return -1;
    }
    int dir = open(folder_of(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);  // the rename itself reaches the disk
        close(dir);
    }
    return 0;
}
