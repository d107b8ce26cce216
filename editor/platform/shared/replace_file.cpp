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
#include "platform/shared/replace_parts.h"
#include "platform/shared/shared_platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

// As many links as the system itself follows on one path.
constexpr int max_link_hops = 40;

std::string follow_links(std::string path) {
    for (int hops = 0; hops <= max_link_hops; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        if (hops == max_link_hops) break;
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
    bool ok = write_at(fd, data, count, 0) && fsync(fd) == 0 && fstat(fd, now) == 0;
    ok = ok && move_into_place(temp, target, over);
    if (!ok) unlink(temp.c_str());
    ok = close(fd) == 0 && ok;
    if (!ok) return -1;
    sync_folder(target);
    return 0;
}

// What a save may replace: anything (a copy such as the backup), or only
// the file the program last read or wrote under that name, unchanged.
enum class Unseen { allowed, refused };

int replace_file(const char* path, const void* data, size_t count, const char* like, Unseen unseen) {
    if (!path || (!data && count > 0)) return -1;
    const std::string named = dos_host_path(path);
    std::string target = follow_links(named);
    if (target.empty()) return -1;
    mode_t limit = like ? permission_limit(like) : 07777;
    struct stat seen;
    const bool was_seen = remembered_file(path, &seen);
    struct stat now;

    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return -1;
        // The program has seen a file there that is gone now: changed too.
        if (unseen == Unseen::refused && was_seen) return -1;
        remove_leftovers(target, nullptr);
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
    remove_leftovers(target, &st);
    mode_t mode = st.st_mode & 07777 & limit;
    int r = 1;
    if (st.st_nlink == 1) r = replace_by_rename(target, &st, true, mode, data, count, &now);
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
