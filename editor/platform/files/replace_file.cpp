// Replacing a file's whole content so that a failure at any point leaves
// the old file as it was, and the file stays what it was: its owner, group,
// permissions and other names, and the links that lead to it.
//
// The usual way writes a temporary file beside the old one, flushes it to
// the disk and renames it over the old one.  A rename makes a new file,
// though: it would cut the file off from its other hard links, and a user
// who may write a file of someone else's cannot give the new file that
// owner.  Such a file is rewritten in place instead, with a copy of its old
// content beside it until the new content is on the disk.
#include "platform/platform.h"
#include "platform/files/replace_parts.h"
#include "platform/files/dos_paths.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

// As many links as the system itself follows on one path.
constexpr int max_link_hops = 40;

bool link_may_be_followed(const std::string& link, const struct stat& st) {
    // In a folder that anyone may write to but only owners may delete from
    // (the system's temporary folder), a link that a stranger planted
    // leads wherever the stranger likes: the kernel's protected_symlinks
    // rule, kept whatever the system sets.
    struct stat folder;
    if (stat(folder_of(link).c_str(), &folder) != 0) return false;
    if ((folder.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
    return st.st_uid == geteuid() || st.st_uid == folder.st_uid;
}

std::string follow_links(std::string path) {
    for (int hops = 0; hops <= max_link_hops; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0) {
            // Nothing there is a name not taken yet; any other failure
            // leaves it unknown whether a link stands there.
            if (errno == ENOENT) return path;
            return "";
        }
        if (!S_ISLNK(st.st_mode)) return path;
        if (hops == max_link_hops) break;
        if (!link_may_be_followed(path, st)) {
            errno = EACCES;
            return "";
        }
        char to[PATH_MAX];
        ssize_t n = readlink(path.c_str(), to, sizeof to - 1);
        if (n < 0) return "";
        to[n] = '\0';
        path = to[0] == '/' ? std::string(to) : folder_of(path) + "/" + to;
    }
    errno = ELOOP;
    return "";
}

namespace {

mode_t new_file_mode() {
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// The permissions a file may have at most when it must not be wider than
// `like`: those of like, with write for the owner so that it can be saved
// again, or those of a new file when like names no file.
mode_t permission_limit(const char* like) {
    struct stat st;
    if (stat(dos_host_path(like).c_str(), &st) == 0 && S_ISREG(st.st_mode))
        return (st.st_mode & 0777) | 0200;
    return new_file_mode();
}

// Puts temp in target's place: over whatever is there when `over`, and
// otherwise only while the name is still free, so that a file made there
// meanwhile by someone else is not replaced unseen.
bool move_into_place(const std::string& temp, const std::string& target, bool over) {
    if (over) return rename(temp.c_str(), target.c_str()) == 0;
    if (link(temp.c_str(), target.c_str()) == 0) {
        unlink(temp.c_str());
        return true;
    }
    // A file system without hard links: looked at, then renamed.
    struct stat st;
    if (errno == EEXIST || lstat(target.c_str(), &st) == 0) return false;
    return rename(temp.c_str(), target.c_str()) == 0;
}

// Writes the content to a temporary file and moves it to target, with the
// owner, group and mode given (old null: there was no file; over: a file
// made there since may be replaced).  1 when the temporary file cannot be
// given that owner, group or mode (nothing was changed then).  *now gets
// the new file's state.
int replace_by_rename(const std::string& target, const struct stat* old, bool over, mode_t mode,
                      const void* data, size_t count, struct stat* now) {
    std::string temp;
    int fd = make_temporary(target, "new", temp);
    if (fd < 0) return -1;
    // Held until the file is in place: a start or save that finds it
    // locked leaves it alone.
    (void)lock_free(fd);
    // Another owner only root can give, another group a member of it; a
    // folder's set-group-ID bit may have chosen the group already.
    if (old) (void)!fchown(fd, old->st_uid, old->st_gid);
    (void)!fchmod(fd, mode);
    bool kept = fstat(fd, now) == 0 && (now->st_mode & 07777) == mode &&
                (!old || (now->st_uid == old->st_uid && now->st_gid == old->st_gid));
    if (!kept) {
        unlink(temp.c_str());
        close(fd);
        return 1;
    }
    struct stat written;
    bool ok = write_at(fd, data, count, 0) && fsync(fd) == 0 && fstat(fd, &written) == 0;
    bool moved = ok && move_into_place(temp, target, over);
    if (!moved) unlink(temp.c_str());
    // The state after the move, which changes the file's ctime: the one a
    // later save compares.  (The browser's file system looks a descriptor
    // up by its old name: there the name is asked, and must be the file.)
    ok = moved && (fstat(fd, now) == 0 || (lstat(target.c_str(), now) == 0 && now->st_dev == written.st_dev &&
                                            now->st_ino == written.st_ino));
    ok = close(fd) == 0 && ok;
    // A rename that may not have reached the disk is no save either.
    ok = ok && sync_folder(target);
    return ok ? 0 : -1;
}

// What a save may replace: anything (a copy such as the backup), or only
// the file the program last read or wrote under that name, unchanged.
enum class Unseen { allowed, refused };

// Whether the file st, at path, belongs to someone else in a folder where
// anyone may make files but only their owners may remove them: a name that
// another user took there first is theirs.
bool strangers_in_shared_folder(const std::string& path, const struct stat& st) {
    struct stat folder;
    if (stat(folder_of(path).c_str(), &folder) != 0) return true;
    return (folder.st_mode & S_ISVTX) != 0 && st.st_uid != geteuid();
}

int replace_file(const char* path, const void* data, size_t count, const char* like, Unseen unseen) {
    if (!path || (!data && count > 0)) return -1;
    const std::string named = dos_host_path(path);
    std::string target;
    struct stat st;
    if (unseen == Unseen::allowed) {
        // A copy goes only to its own name: never through a symbolic link,
        // which anyone who may write the folder could have put there.
        if (lstat(named.c_str(), &st) == 0) {
            if (S_ISLNK(st.st_mode)) {
                errno = ELOOP;
                return -1;
            }
            if (strangers_in_shared_folder(named, st)) {
                errno = EACCES;
                return -1;
            }
        } else if (errno != ENOENT) {
            return -1;
        }
        target = named;
    } else {
        target = follow_links(named);
        if (target.empty()) return -1;
    }
    mode_t limit = like ? permission_limit(like) : 07777;
    struct stat seen;
    const bool was_seen = remembered_file(path, &seen);
    struct stat now;

    // The last component is no link here; one put there since is not
    // followed.
    if (lstat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return -1;
        // The program has seen a file there that is gone now: changed too.
        if (unseen == Unseen::refused && was_seen) return -1;
        if (!remove_leftovers(target, nullptr)) return -1;
        mode_t mode = like ? limit : new_file_mode();
        if (replace_by_rename(target, nullptr, unseen == Unseen::allowed, mode, data, count, &now) != 0)
            return -1;
        remember_file(path, now);
        return 0;
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return -1;

    // From here to the last write the file is locked; another editor's
    // save waits, and finds the file changed once it may go on.
    int lock = lock_file(target, st);
    if (lock < 0) return -1;
    if (unseen == Unseen::refused && !(was_seen && same_file_unchanged(seen, st))) {
        close(lock);
        return -1;
    }
    if (!remove_leftovers(target, &st, true)) {
        close(lock);
        return -1;
    }
    mode_t mode = st.st_mode & 07777 & limit;
    int r = 1;
    if (st.st_nlink == 1)
        r = replace_by_rename(target, &st, true, mode, data, count, &now);
    else if (unseen == Unseen::allowed)
        // A copy's other names are not its own: one that leads to another
        // file (a hard link made by someone else) keeps that file as it is.
        r = replace_by_rename(target, nullptr, true, mode, data, count, &now);
    if (r == 1) r = rewrite_in_place(target, st, mode, data, count, &now);
    if (r == 0) remember_file(path, now);
    close(lock);
    return r;
}

}  // namespace

int dos_replace_file(const char* path, const void* data, size_t count, const char* like) {
    return replace_file(path, data, count, like, Unseen::allowed);
}

int dos_save_file(const char* path, const void* data, size_t count) {
    return replace_file(path, data, count, nullptr, Unseen::refused);
}
