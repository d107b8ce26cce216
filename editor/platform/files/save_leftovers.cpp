// Clearing away what saves that did not finish left beside a file.
#include "platform/files/replace_parts.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Removes path when it is still the file fd holds.
bool unlink_same(const std::string& path, int fd) {
    struct stat held, named;
    return fstat(fd, &held) == 0 && lstat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino && unlink(path.c_str()) == 0;
}

}  // namespace

bool remove_leftovers(const std::string& target, const struct stat* file, bool saving) {
    bool removed = false;
    // A rename's temporary file is locked by its save for as long as the
    // save runs; one that nobody holds is from a save that ended without it.
    // Only what this user or the file's owner made is theirs to remove.
    const uid_t owner = file ? file->st_uid : geteuid();
    std::vector<std::string> found;
    if (!temporaries_of(target, "new", found)) return false;
    for (const std::string& temp : found) {
        int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
        if (fd < 0) continue;
        struct stat st;
        if (fstat(fd, &st) == 0 && own_temporary(st, owner) && lock_free(fd)) removed = unlink_same(temp, fd) || removed;
        close(fd);
    }
    // Journals are written under the file's own lock, which the caller
    // holds: any journal of the file is from a save that is over.  At a
    // save that goes for one of another user's too (a member of the
    // file's group who saved it): left, it would put an old version back
    // over this save at that user's next start.  Where it cannot be
    // removed (a sticky folder) it stays, as anything else of that name
    // does.
    if (file) {
        if (!temporaries_of(target, "old", found)) return false;
        for (const std::string& journal : found) {
            std::string content;
            int error = 0;
            JournalKind kind = read_journal(journal, target, *file, content, error, saving);
            // A damaged one is the start's to move aside and tell of.
            if (kind != JournalKind::whole && kind != JournalKind::finished) continue;
            struct stat st;
            const bool own = lstat(journal.c_str(), &st) == 0 && own_temporary(st, file->st_uid);
            // One of ours that stays would be taken for this save's at the
            // next start.
            if (unlink(journal.c_str()) != 0) {
                if (own) return false;
                continue;
            }
            removed = true;
        }
    }
    return !removed || sync_folder(target);
}
