/*
 * Opens a regular file for input and routes output through a temporary file that is renamed over
 * the target. open_output fills a FontOutput, the caller writes to its file, and finish_output
 * closes it, then renames or removes the temporary. An empty temp marks direct writing, where
 * nothing can be undone.
 */
#include "font_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace {

std::string folder_of(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t new_file_mode() {
    // umask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
    mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// An open(2) without waiting (a FIFO would), made blocking again after.
int open_now(const char* name, int flags) {
    int fd = open(name, flags | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

}  // namespace

std::FILE* open_input(const char* name) {
    struct stat st;
    if (stat(name, &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
    int fd = open_now(name, O_RDONLY);
    if (fd < 0) return nullptr;
    std::FILE* f = nullptr;
    // Checked again on the descriptor, since the name may lead elsewhere by now.
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) f = fdopen(fd, "rb");
    if (!f) close(fd);
    return f;
}

bool open_output(const char* name, std::FILE* input, FontOutput& out) {
    struct stat in, st;
    if (fstat(fileno(input), &in) != 0) return false;
    out = FontOutput{};
    out.target = name;
    if (stat(name, &st) == 0) {
        // Device and inode together identify a file, so a hard link or symbolic link to the input
        // is caught too.
        if (st.st_dev == in.st_dev && st.st_ino == in.st_ino) return false;
        if (S_ISDIR(st.st_mode)) return false;
        if (!S_ISREG(st.st_mode)) {
            int fd = open_now(name, O_WRONLY);
            out.file = fd < 0 ? nullptr : fdopen(fd, "wb");
            if (fd >= 0 && !out.file) close(fd);
            return out.file != nullptr;
        }
        char real[PATH_MAX];
        if (realpath(name, real)) out.target = real;
    }
    // Kept in the target's folder, because rename cannot cross file systems.
    out.temp = out.target + ".fontcut-new-XXXXXX";
    int fd = mkostemp(out.temp.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool exists = stat(out.target.c_str(), &st) == 0;
    (void)!fchmod(fd, exists ? (st.st_mode & 07777) : new_file_mode());
    out.file = fdopen(fd, "wb");
    if (!out.file) {
        close(fd);
        unlink(out.temp.c_str());
        return false;
    }
    return true;
}

bool finish_output(FontOutput& out, bool whole) {
    if (!out.file) return false;
    bool ok = std::fflush(out.file) == 0 && whole;
    if (ok && !out.temp.empty()) ok = fsync(fileno(out.file)) == 0;
    // fclose stands first so that it runs even after an earlier failure.
    ok = std::fclose(out.file) == 0 && ok;
    out.file = nullptr;
    if (out.temp.empty()) return ok;
    ok = ok && rename(out.temp.c_str(), out.target.c_str()) == 0;
    if (!ok) {
        unlink(out.temp.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself durable; its result does not change the answer.
    int dir = open(folder_of(out.target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    return true;
}
