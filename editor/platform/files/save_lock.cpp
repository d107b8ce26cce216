// One save of a file at a time: a save holds flock(2) on the file from its
// first write to its last, and so do the start-up's repairs.  flock, not
// fcntl: a lock of fcntl would go when any descriptor of the file is
// closed, and the rewrite opens the file again.
#include "platform/files/replace_parts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace {

// A save takes milliseconds; a lock held this long is held by something
// stuck, and the save fails as any other rather than wait for ever.
constexpr int wait_milliseconds = 10000;
constexpr int step_milliseconds = 10;

int open_for_lock(const std::string& target) {
    // Any access will do for flock; without blocking, in case the name
    // was made a FIFO since, and not through a link put there since (the
    // caller has followed the document's links).
    for (int access : {O_RDWR, O_RDONLY, O_WRONLY}) {
        int fd = open(target.c_str(), access | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd >= 0 || errno != EACCES) return fd;
    }
    return -1;
}

}  // namespace

bool lock_free(int fd) {
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

int lock_file(const std::string& target, struct stat& st) {
    int fd = open_for_lock(target);
    if (fd < 0) return errno == EACCES ? -2 : -1;
    for (int waited = 0; !lock_free(fd); waited += step_milliseconds) {
        // A file system without locks (ENOLCK, EOPNOTSUPP): the save goes
        // on unlocked, guarded by its look at the file only.
        if (errno != EWOULDBLOCK && errno != EAGAIN) break;
        if (waited >= wait_milliseconds) {
            close(fd);
            errno = EWOULDBLOCK;
            return -1;
        }
        timespec pause = {0, step_milliseconds * 1000000L};
        nanosleep(&pause, nullptr);
    }
    // The lock is of the file the name leads to now: one replaced while
    // this waited is another file, which the caller must look at afresh.
    struct stat named;
    if (fstat(fd, &st) != 0 || lstat(target.c_str(), &named) != 0) {
        int why = errno;
        close(fd);
        errno = why;
        return -1;
    }
    if (named.st_dev != st.st_dev || named.st_ino != st.st_ino) {
        close(fd);
        errno = ESTALE;
        return -1;
    }
    return fd;
}
