// Rewriting a file in place, for the files a rename cannot replace without
// changing what they are: the old content is copied beside the file first
// and put back when the new one cannot be written whole, so that there is
// always one whole version on the disk.
#include "platform/shared/replace_parts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Copies the whole content of from over the start of to; the number of
// bytes copied, or -1.
off_t copy_whole(int from, int to) {
    char buf[16384];
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(from, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) return at;
        if (!write_at(to, buf, static_cast<size_t>(n), at)) return -1;
        at += n;
    }
}

}  // namespace

std::string folder_of(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool write_at(int fd, const void* data, size_t count, off_t at) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    while (count > 0) {
        ssize_t n = pwrite(fd, p, count, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        at += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

int make_temporary(const std::string& target, const char* what, std::string& temp) {
    // Room for the suffix within a file name's 255 bytes.
    std::string name = name_of(target).substr(0, 200);
    temp = folder_of(target) + "/" + name + ".mibr-" + what + "-XXXXXX";
    return mkostemp(temp.data(), O_CLOEXEC);
}

void sync_folder(const std::string& path) {
    int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

int rewrite_in_place(const std::string& target, const struct stat& old, mode_t mode,
                     const void* data, size_t count) {
    // Non-blocking, in case something other than the file checked has taken
    // its name since.
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return -1;
    struct stat now;
    if (fstat(fd, &now) != 0 || now.st_dev != old.st_dev || now.st_ino != old.st_ino ||
        ((now.st_mode & 07777) != mode && fchmod(fd, mode) != 0)) {
        close(fd);
        return -1;
    }

    std::string copy;
    int kept = make_temporary(target, "old", copy);
    off_t old_size = kept < 0 ? -1 : copy_whole(fd, kept);
    if (old_size < 0 || fsync(kept) != 0) {
        if (kept >= 0) {
            close(kept);
            unlink(copy.c_str());
        }
        close(fd);
        return -1;
    }
    sync_folder(target);  // the copy is on the disk before the file changes

    bool written = write_at(fd, data, count, 0) && ftruncate(fd, static_cast<off_t>(count)) == 0 &&
                   fsync(fd) == 0;
    bool whole = written || (copy_whole(kept, fd) == old_size && ftruncate(fd, old_size) == 0 &&
                             fsync(fd) == 0);
    close(kept);
    close(fd);
    // Without a whole file the copy is the only whole version: it stays.
    if (whole) {
        unlink(copy.c_str());
        sync_folder(target);
    }
    return written ? 0 : -1;
}
