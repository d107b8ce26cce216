// Clearing away what saves that did not finish left beside a file.
#include "platform/shared/replace_parts.h"

#include <fcntl.h>
#include <unistd.h>

namespace {

// Removes path when it is still the file fd holds.
void unlink_same(const std::string& path, int fd) {
    struct stat held, named;
    if (fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
        unlink(path.c_str());
}

}  // namespace

void remove_leftovers(const std::string& target, const struct stat* file) {
    bool removed = false;
    // A rename's temporary file is locked by its save for as long as the
    // save runs; one that nobody holds is from a save that ended without it.
    for (const std::string& temp : temporaries_of(target, "new")) {
        int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        if (lock_free(fd)) {
            unlink_same(temp, fd);
            removed = true;
        }
        close(fd);
    }
    // Journals are written under the file's own lock, which the caller
    // holds: any journal of the file is from a save that is over.
    if (file) {
        for (const std::string& journal : temporaries_of(target, "old")) {
            std::string content;
            int error = 0;
            JournalKind kind = read_journal(journal, target, *file, content, error);
            if (kind == JournalKind::torn || kind == JournalKind::whole) {
                unlink(journal.c_str());
                removed = true;
            }
        }
    }
    if (removed) sync_folder(target);
}
