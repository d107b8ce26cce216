// An installed mibr and a new user: the default font is read
// from the system data folder (drive d:), but learning rewrites jisyo.dic in
// place, so every user needs a writable dictionary of their own.  It is
// copied, with the index that belongs to it, to c:\dic in the user's data
// folder; a dictionary the user already has is never replaced, so a newer
// package's dictionary reaches a user only when they remove their copy.
// What a first start killed on the way left is removed by the next start.
#include "platform/linux/start/host_start.h"
#include "platform/linux/linux_platform.h"
#include "platform/files/dos_paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool is_file(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Creates the folder and its missing parents, private to the user as the
// XDG data folder should be.
bool make_folders(const std::string& path) {
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        std::string part = path.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
        if (slash == std::string::npos) break;
    }
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool write_all(int fd, const char* p, size_t count) {
    while (count > 0) {
        ssize_t n = write(fd, p, count);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        p += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

// Copies from into a new file temp (mode 0666 less the umask), flushed to
// the disk.  Leaves nothing behind when it fails.
bool copy_to_new(const std::string& from, const std::string& temp) {
    int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    int out = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) {
        close(in);
        return false;
    }
    bool ok = true;
    char buf[65536];
    for (;;) {
        ssize_t n = read(in, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        if (!write_all(out, buf, static_cast<size_t>(n))) {
            ok = false;
            break;
        }
    }
    int saved = errno;
    ok = ok && fsync(out) == 0;
    ok = close(out) == 0 && ok;
    close(in);
    if (!ok) {
        unlink(temp.c_str());
        errno = saved ? saved : EIO;
    }
    return ok;
}

// Removes the temporary files ".mibr-first-start-PID.idx" and ".dic" that
// a first start killed on the way left in folder: those whose process is
// gone (one still running is copying now).
void remove_killed_copies(const std::string& folder) {
    DIR* d = opendir(folder.c_str());
    if (!d) return;
    const char prefix[] = ".mibr-first-start-";
    while (dirent* e = readdir(d)) {
        if (std::strncmp(e->d_name, prefix, sizeof prefix - 1) != 0) continue;
        char* end = nullptr;
        long pid = std::strtol(e->d_name + sizeof prefix - 1, &end, 10);
        if (pid <= 0 || end == e->d_name + sizeof prefix - 1 || (std::strcmp(end, ".idx") != 0 && std::strcmp(end, ".dic") != 0))
            continue;
        if (pid != getpid() && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            unlink((folder + "/" + e->d_name).c_str());
    }
    closedir(d);
}

int copy_failed(const std::string& what) {
    std::fprintf(stderr, "mibr: cannot write %s: %s\n", what.c_str(), std::strerror(errno));
    // The editor goes on and says which file it cannot open.
    return 0;
}

}  // namespace

int prepare_installed_data() {
    std::string system = system_data_folder();
    set_drive_d_fallback(system);
    if (system.empty() || dos_host_path("d:") != system) return 0;
    std::string system_idx = system + "/dic/jisyo.idx";
    std::string system_dic = system + "/dic/jisyo.dic";
    if (!is_file(system_idx) || !is_file(system_dic)) return 0;
    remove_killed_copies(dos_host_path("c:\\dic"));

    // The editor takes the first jisyo.dic on c: or a: before d:'s.
    for (const char* drive : {"c:", "a:"}) {
        std::string dic = dos_host_path((std::string(drive) + "\\dic\\jisyo.dic").c_str());
        if (!is_file(dic)) continue;
        if (is_file(dos_host_path("c:\\dic\\jisyo.idx")) || is_file(dos_host_path("a:\\dic\\jisyo.idx")))
            return 0;
        // The system's index would be read with it, and learning would
        // write at its offsets: right only if both come from one build.
        std::fprintf(stderr,
                     "mibr: %s has no index jisyo.idx beside it.\n"
                     "  It is kept, since it holds the order learned from your choices.\n"
                     "  Put its jisyo.idx beside it, or remove it to start again from\n"
                     "  the default dictionary in %s/dic.\n",
                     dic.c_str(), system.c_str());
        return 1;
    }

    std::string folder = dos_host_path("c:\\dic");
    if (!make_folders(folder)) return copy_failed(folder);
    std::string idx = dos_host_path("c:\\dic\\jisyo.idx");
    std::string dic = dos_host_path("c:\\dic\\jisyo.dic");
    std::string idx_temp = folder + "/.mibr-first-start-" + std::to_string(getpid()) + ".idx";
    std::string dic_temp = folder + "/.mibr-first-start-" + std::to_string(getpid()) + ".dic";
    if (!copy_to_new(system_idx, idx_temp)) return copy_failed(idx_temp);
    if (!copy_to_new(system_dic, dic_temp)) {
        int saved = errno;
        unlink(idx_temp.c_str());
        errno = saved;
        return copy_failed(dic_temp);
    }
    // The index first (one without its dictionary is from an unfinished
    // copy and is replaced); the dictionary never over an existing one, in
    // case another mibr started at the same time.
    if (rename(idx_temp.c_str(), idx.c_str()) != 0) {
        int saved = errno;
        unlink(idx_temp.c_str());
        unlink(dic_temp.c_str());
        errno = saved;
        return copy_failed(idx);
    }
    bool ok = true;
    if (link(dic_temp.c_str(), dic.c_str()) != 0 && errno != EEXIST)
        ok = !is_file(dic) && rename(dic_temp.c_str(), dic.c_str()) == 0;  // no hard links here
    int saved = errno;
    unlink(dic_temp.c_str());
    if (!ok) {
        errno = saved;
        return copy_failed(dic);
    }
    int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
    std::fprintf(stderr, "mibr: your own dictionary is %s (copied from %s/dic); learning writes there\n",
                 dic.c_str(), system.c_str());
    return 0;
}
