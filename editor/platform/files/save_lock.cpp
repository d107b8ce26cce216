// One save of a file at a time: a save holds flock(2) on the file from its
// first write to its last, and so do the start-up's repairs.  flock, not
// fcntl: a lock of fcntl would go when any descriptor of the file is
// closed, and the rewrite opens the file again.
#include "platform/files/replace_parts.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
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

unsigned major_of(dev_t d) { return major(d); }
unsigned minor_of(dev_t d) { return minor(d); }

}  // namespace

bool lock_free(int fd) {
    int r;
    do r = flock(fd, LOCK_EX | LOCK_NB);
    while (r != 0 && errno == EINTR);
    return r == 0;
}

// The lock of the file the name leads to now: a save that replaced it
// while this opened or waited leaves a file no one will save again, so the
// name is opened and locked afresh.  Editors that save one after another
// can replace it several times over; the tries share the one wait.
constexpr int most_tries = 100;

int lock_file(const std::string& target, struct stat& st) {
    int waited = 0;
    for (int tries = 1;; ++tries) {
        int fd = open_for_lock(target);
        if (fd < 0) return errno == EACCES ? -2 : -1;
        for (; !lock_free(fd); waited += step_milliseconds) {
            // A file system without locks (ENOLCK, EOPNOTSUPP): the save
            // goes on unlocked, guarded by its look at the file only.
            if (errno != EWOULDBLOCK && errno != EAGAIN) break;
            if (waited >= wait_milliseconds) {
                close(fd);
                errno = EWOULDBLOCK;
                return -1;
            }
            timespec pause = {0, step_milliseconds * 1000000L};
            nanosleep(&pause, nullptr);
        }
        struct stat named;
        if (fstat(fd, &st) != 0 || lstat(target.c_str(), &named) != 0) {
            int why = errno;
            close(fd);
            // The name gone for a moment is a rename under way elsewhere.
            if (why == ENOENT && tries < most_tries) continue;
            errno = why;
            return -1;
        }
        if (named.st_dev == st.st_dev && named.st_ino == st.st_ino) return fd;
        close(fd);
        if (tries >= most_tries || waited >= wait_milliseconds) {
            errno = ESTALE;
            return -1;
        }
    }
}

int lock_holder(const struct stat& st) {
    // /proc/locks: "1: FLOCK  ADVISORY  WRITE 1234 08:01:5678 0 EOF".
    std::FILE* f = std::fopen("/proc/locks", "re");
    if (!f) return 0;
    char line[256];
    int holder = 0;
    while (holder == 0 && std::fgets(line, sizeof line, f)) {
        char kind[16], how[16], mode[16];
        int pid = 0;
        unsigned major = 0, minor = 0;
        unsigned long long inode = 0;
        const char* at = std::strchr(line, ':');
        if (!at) continue;
        if (std::sscanf(at + 1, " %15s %15s %15s %d %x:%x:%llu", kind, how, mode, &pid, &major, &minor, &inode) != 7)
            continue;
        if (std::strcmp(kind, "FLOCK") == 0 && inode == static_cast<unsigned long long>(st.st_ino) &&
            major == major_of(st.st_dev) && minor == minor_of(st.st_dev) && pid > 0)
            holder = pid;
    }
    std::fclose(f);
    return holder;
}
