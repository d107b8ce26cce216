// Rewriting a file in place, for the files a rename cannot replace without
// changing what they are: the old content is copied beside the file first
// and put back when the new one cannot be written whole, so that there is
// always one whole version on the disk; a run killed in between leaves the
// copy, which the next start puts back.
#include "platform/files/replace_parts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// The whole content of fd.
bool read_all(int fd, std::string& bytes) {
    char buf[16384];
    off_t at = 0;
    for (;;) {
        ssize_t n = pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        bytes.append(buf, static_cast<size_t>(n));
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

bool move_to_free_name(const std::string& from, const std::string& to) {
    if (link(from.c_str(), to.c_str()) == 0) {
        if (unlink(from.c_str()) == 0) return true;
        int why = errno;
        unlink(to.c_str());
        errno = why;
        return false;
    }
    // A file system without hard links: a rename, once the name is seen
    // free.
    if (errno == EEXIST) return false;
    struct stat st;
    if (lstat(to.c_str(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return errno == ENOENT && rename(from.c_str(), to.c_str()) == 0;
}

int make_temporary(const std::string& target, const char* what, std::string& temp) {
    // Room for the suffix within a file name's 255 bytes.  mkostemp
    // creates the file exclusively: never through a link put there.
    std::string name = name_of(target).substr(0, 200);
    temp = folder_of(target) + "/" + name + ".mibr-" + what + "-XXXXXX";
    return mkostemp(temp.data(), O_CLOEXEC | O_NOFOLLOW);
}

bool sync_folder(const std::string& path) {
    int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return false;
    bool ok = fsync(dir) == 0 || errno == EINVAL || errno == EOPNOTSUPP;
    int why = errno;
    ok = close(dir) == 0 && ok;
    if (!ok) errno = why;
    return ok;
}

// The journal may be read by those who may read the file, so that whoever
// saves it next can put it back: the file's group where the saver can give
// it, and the file's read and write bits, less the group's when the group
// is another.
static void share_like(int journal, const struct stat& file, mode_t mode) {
    (void)!fchown(journal, static_cast<uid_t>(-1), file.st_gid);
    struct stat st;
    if (fstat(journal, &st) != 0) return;
    mode_t bits = (mode & 0666) | 0600;
    if (st.st_gid != file.st_gid) bits &= ~static_cast<mode_t>(0070);
    (void)!fchmod(journal, bits);
}

int rewrite_in_place(const std::string& target, const struct stat& old, mode_t mode,
                     const void* data, size_t count, struct stat* now) {
    // Non-blocking, in case something other than the file checked has taken
    // its name since; never through a link put there since.
    int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || st.st_dev != old.st_dev || st.st_ino != old.st_ino ||
        ((st.st_mode & 07777) != mode && fchmod(fd, mode) != 0)) {
        close(fd);
        return -1;
    }

    // The journal goes down whole, in one write, and reaches the disk
    // before the file is touched.  It is written under a temporary name
    // (which the next start clears away like a rename's) and takes its
    // journal name only once it is whole: a journal that fails its checks
    // is then never a save's own leftover, but damage that the start must
    // tell of.
    std::string previous;
    bool read_ok = read_all(fd, previous);
    std::string temp;
    int kept = read_ok ? make_temporary(target, "new", temp) : -1;
    if (kept < 0) {
        close(fd);
        return -1;
    }
    (void)lock_free(kept);
    share_like(kept, old, mode);
    std::string bytes = journal_bytes(target, st, previous, data, count);
    const std::string journal = folder_of(temp) + "/" + name_of(target).substr(0, 200) + ".mibr-old-" +
                                temp.substr(temp.size() - 6);
    bool down = write_at(kept, bytes.data(), bytes.size(), 0) && fsync(kept) == 0;
    const bool named = down && move_to_free_name(temp, journal);
    down = close(kept) == 0 && named;
    if (!down || !sync_folder(target)) {
        unlink(named ? journal.c_str() : temp.c_str());
        close(fd);
        return -1;
    }

    bool written = write_at(fd, data, count, 0) && ftruncate(fd, static_cast<off_t>(count)) == 0 &&
                   fsync(fd) == 0;
    bool whole = written || (write_at(fd, previous.data(), previous.size(), 0) &&
                             ftruncate(fd, static_cast<off_t>(previous.size())) == 0 && fsync(fd) == 0);
    if (written && now && fstat(fd, now) != 0) std::memset(now, 0, sizeof *now);
    written = close(fd) == 0 && written;
    // The file is the new version from here on.  Without a whole file the
    // journal is the only whole version: it stays, and the next start
    // puts it back.  A journal that cannot be removed does no harm: it
    // names the version saved, which the next start finds in the file.
    if (whole) {
        unlink(journal.c_str());
        if (!sync_folder(target)) return -1;
    }
    return written ? 0 : -1;
}
