// DOS file services: open, attributes and delete, with DOS's read-only
// attribute (a file without any write permission bit) enforced even for
// root, and nothing but regular files opened as files.
#include "platform/platform.h"
#include "platform/files/replace_parts.h"
#include "platform/files/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

bool read_only(const struct stat& st) { return (st.st_mode & 0222) == 0; }

// open(2) flags for an fopen mode; false for a mode fopen would refuse.
bool open_flags(const char* mode, int& flags, bool& truncate) {
    bool plus = mode && std::strchr(mode, '+') != nullptr;
    truncate = false;
    switch (mode ? mode[0] : 0) {
    case 'r':
        flags = plus ? O_RDWR : O_RDONLY;
        return true;
    case 'w':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT;
        truncate = true;
        return true;
    case 'a':
        flags = (plus ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
        return true;
    default:
        return false;
    }
}

}  // namespace

FILE* dos_open(const char* path, const char* mode) {
    int flags = 0;
    bool truncate = false;
    if (!path || !open_flags(mode, flags, truncate)) {
        errno = EINVAL;
        return nullptr;
    }
    std::string host = dos_host_path(path);
    // A link that the start refuses to follow (another user's, in a folder
    // that everyone may write to) is not read through first, whatever the
    // system's own protection.
    if (follow_links(host).empty() && errno == EACCES) return nullptr;
    // Anything but a regular file is refused before it is opened: opening a
    // FIFO or a device could wait for ever, or do something to the device.
    struct stat st;
    if (stat(host.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        return nullptr;
    }
    // Opened without truncation first, so that a refused file is not emptied;
    // without blocking, in case the name was changed into a FIFO since.
    int fd = open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) return nullptr;
    int refusal = 0;
    if (fstat(fd, &st) != 0)
        refusal = errno;
    else if (S_ISDIR(st.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(st.st_mode))
        refusal = ENXIO;
    else if ((flags & O_ACCMODE) != O_RDONLY && read_only(st))
        refusal = EACCES;
    else if (truncate && ftruncate(fd, 0) != 0)
        refusal = errno;
    else if (fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        refusal = errno;
    FILE* f = refusal ? nullptr : fdopen(fd, mode);
    // A later save replaces only this file, as it is now.
    if (f && (flags & O_ACCMODE) == O_RDONLY) remember_file(path, st);
    if (!f) {
        if (!refusal) refusal = errno;
        close(fd);
        errno = refusal;
    }
    return f;
}

int dos_get_attributes(const char* path, uint16_t* attributes) {
    if (!path) return -1;
    struct stat st;
    if (stat(dos_host_path(path).c_str(), &st) != 0) return -1;
    uint16_t a = 0;
    if (S_ISDIR(st.st_mode)) a |= dos_attr_directory;
    if (read_only(st)) a |= dos_attr_read_only;
    if (attributes) *attributes = a;
    return 0;
}

int dos_delete(const char* path) {
    if (!path) return -1;
    std::string host = dos_host_path(path);
    struct stat st;
    if (lstat(host.c_str(), &st) != 0) return -1;
    if (S_ISDIR(st.st_mode)) {
        errno = EISDIR;
        return -1;
    }
    if (read_only(st)) {
        errno = EACCES;
        return -1;
    }
    return unlink(host.c_str()) == 0 ? 0 : -1;
}
