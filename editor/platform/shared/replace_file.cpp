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

namespace {

constexpr int max_link_hops = 40;

// The file that path leads to through symbolic links, also when the last
// link leads to a name that does not exist yet (the save creates it there);
// empty when the links go round.
std::string follow_links(std::string path) {
    for (int hops = 0; hops < max_link_hops; ++hops) {
        struct stat st;
        if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        char to[PATH_MAX];
        ssize_t n = readlink(path.c_str(), to, sizeof to - 1);
        if (n < 0) return "";
        to[n] = '\0';
        path = to[0] == '/' ? std::string(to) : folder_of(path) + "/" + to;
    }
    return "";
}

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

// Writes the content to a temporary file and renames it over target, with
// the owner, group and mode given.  1 when the temporary file cannot be
// given that owner, group or mode (nothing was changed then).
int replace_by_rename(const std::string& target, const struct stat* old, mode_t mode,
                      const void* data, size_t count) {
    std::string temp;
    int fd = make_temporary(target, "new", temp);
    if (fd < 0) return -1;
    // Another owner only root can give, another group a member of it; a
    // folder's set-group-ID bit may have chosen the group already.
    if (old) (void)!fchown(fd, old->st_uid, old->st_gid);
    (void)!fchmod(fd, mode);
    struct stat now;
    bool kept = fstat(fd, &now) == 0 && (now.st_mode & 07777) == mode &&
                (!old || (now.st_uid == old->st_uid && now.st_gid == old->st_gid));
    if (!kept) {
        close(fd);
        unlink(temp.c_str());
        return 1;
    }
    bool ok = write_at(fd, data, count, 0) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    ok = ok && rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        unlink(temp.c_str());
        return -1;
    }
    sync_folder(target);
    return 0;
}

}  // namespace

int dos_replace_file(const char* path, const void* data, size_t count, const char* like) {
    if (!path || (!data && count > 0)) return -1;
    std::string target = follow_links(dos_host_path(path));
    if (target.empty()) return -1;
    mode_t limit = like ? permission_limit(like) : 07777;

    struct stat st;
    if (stat(target.c_str(), &st) != 0) {
        if (errno != ENOENT) return -1;
        mode_t mode = like ? limit : new_file_mode();
        return replace_by_rename(target, nullptr, mode, data, count) == 0 ? 0 : -1;
    }
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return -1;
    mode_t mode = st.st_mode & 07777 & limit;
    if (st.st_nlink == 1) {
        int r = replace_by_rename(target, &st, mode, data, count);
        if (r != 1) return r;
    }
    return rewrite_in_place(target, st, mode, data, count);
}
