// What the fault tests set up around a Machine: a tiny disk mounted as a
// folder, runs as an ordinary user, an LCD snap that holds the editor until
// the test has changed the machine, and small readers of the results.
#pragma once

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <grp.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/harness.h"

namespace faults {

const std::string write_error = "★書き込みエラーが発生しました★";
const std::string opened = "】を開きました∥学ＯＦＦ";
const std::string line_end_mark = "\xc2\xb6";   // ¶

// The folder above the machine root: every file of a run lives under it.
inline std::string machine_base(const Machine& m) {
    return std::filesystem::path(m.root()).parent_path().string();
}

// A tmpfs of the given options mounted over a folder for the life of this
// object.  Declare it after the Machine, so that it is unmounted before the
// machine's folders are removed.
class TinyDisk {
public:
    TinyDisk(const std::string& host_dir, const std::string& options) : dir_(host_dir) {
        std::filesystem::create_directories(dir_);
        if (mount("tmpfs", dir_.c_str(), "tmpfs", 0, options.c_str()) == 0)
            mounted_ = true;
        else
            why_ = std::strerror(errno);
    }
    ~TinyDisk() {
        if (mounted_) umount2(dir_.c_str(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;
    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

private:
    std::string dir_;
    bool mounted_ = false;
    std::string why_;
};

// What a run as an ordinary user gives back: its exit status and the
// description of RunResult::describe.
struct UserRun {
    int status = -1;
    std::string describe;
};

// A user to run as: user and group ids and the supplementary groups.
struct Identity {
    uid_t uid;
    gid_t gid;
    std::vector<gid_t> groups;
};

// Hands every file of the machine (its root, current directory and all in
// them) to uid:gid, so that a run as that user finds them as its own.
inline void hand_machine_to(const Machine& m, uid_t uid, gid_t gid) {
    std::string base = machine_base(m);
    std::error_code ec;
    (void)!lchown(base.c_str(), uid, gid);
    for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
        (void)!lchown(it->path().c_str(), uid, gid);
}

// Runs a program of the machine as who, from a forked copy of the test that
// gives up root for good: a program whose user ids differ cannot read its
// own environment through /proc, which sanitizers need.  Needs root.
// program is empty for mibr.
inline UserRun run_as(const Machine& m, const Identity& who, const std::vector<std::string>& args,
                      const std::string& keys, const std::string& program = "") {
    UserRun u;
    int out[2];
    if (pipe(out) != 0) {
        u.describe = "no pipe";
        return u;
    }
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        close(out[0]);
        std::string report = "-1\ncannot become " + std::to_string(who.uid) + "\n";
        if (setgroups(who.groups.size(), who.groups.data()) == 0 && setresgid(who.gid, who.gid, who.gid) == 0 &&
            setresuid(who.uid, who.uid, who.uid) == 0) {
            RunResult r = program.empty() ? m.run(args, keys) : m.run_program(program, args);
            report = std::to_string(r.status) + "\n" + r.describe();
        }
        (void)!::write(out[1], report.data(), report.size());
        _exit(0);
    }
    close(out[1]);
    std::string report;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(out[0], buf, sizeof buf)) > 0) report.append(buf, static_cast<size_t>(n));
    close(out[0]);
    int st = 0;
    if (pid > 0) waitpid(pid, &st, 0);
    size_t nl = report.find('\n');
    if (nl == std::string::npos) {
        u.describe = "the run as " + std::to_string(who.uid) + " gave no report";
        return u;
    }
    u.status = std::atoi(report.substr(0, nl).c_str());
    u.describe = report.substr(nl + 1);
    return u;
}

// Runs mibr as the user nobody, for whom file permissions hold as they do
// for a user of the machine (root passes over them).  The machine's files
// are handed to that user first.  Without root the run is made as it is:
// the test is an ordinary user.
inline UserRun run_as_ordinary_user(const Machine& m, const std::vector<std::string>& args,
                                    const std::string& keys) {
    if (geteuid() != 0) {
        UserRun u;
        RunResult r = m.run(args, keys);
        u.status = r.status;
        u.describe = r.describe();
        return u;
    }
    constexpr uid_t nobody = 65534;
    hand_machine_to(m, nobody, nobody);
    return run_as(m, {nobody, nobody, {}}, args, keys);
}

// An LCD snap written into a FIFO whose pipe holds less than the image: the
// editor cannot reach its next key before the test has run `action` and
// then drained the image.  So the test changes the machine at a known point
// of the key script (frees disk space, say) without any timing.  Use
// token() in the script, call finish() after the run, then screen().
class SnapGate {
public:
    SnapGate(const std::string& host_path, std::function<void()> action)
        : path_(host_path), action_(std::move(action)) {
        ::unlink(path_.c_str());
        if (mkfifo(path_.c_str(), 0666) != 0) return;
        ::chmod(path_.c_str(), 0666);
        // Read and write: opening does not wait for the editor, and the pipe
        // lives (with its small size) until the test closes it.
        fd_ = ::open(path_.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) return;
        (void)fcntl(fd_, F_SETPIPE_SZ, 4096);
        reader_ = std::thread([this] { drain(); });
    }
    ~SnapGate() { finish(); }
    SnapGate(const SnapGate&) = delete;
    SnapGate& operator=(const SnapGate&) = delete;

    bool ready() const { return fd_ >= 0; }
    std::string token() const { return " snap:" + path_ + " "; }
    // Whether the editor reached the snap and the action ran.
    bool reached() const { return acted_; }
    void finish() {
        done_ = true;
        if (reader_.joinable()) reader_.join();
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    }
    // The image the editor wrote, once finish() returned.
    Screen screen() const {
        std::string copy = path_ + ".pbm";
        FILE* f = std::fopen(copy.c_str(), "wb");
        if (!f) return Screen{};
        std::fwrite(image_.data(), 1, image_.size(), f);
        std::fclose(f);
        return Screen::load(copy);
    }

private:
    void drain() {
        char buf[4096];
        while (!done_) {
            pollfd p = {fd_, POLLIN, 0};
            if (poll(&p, 1, 20) <= 0) continue;
            if (!acted_) {
                action_();
                acted_ = true;
            }
            ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n > 0) image_.append(buf, static_cast<size_t>(n));
        }
        // The editor's last bytes may still wait in the pipe after it ended.
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) image_.append(buf, static_cast<size_t>(n));
    }

    std::string path_;
    std::function<void()> action_;
    int fd_ = -1;
    std::thread reader_;
    std::atomic<bool> done_{false};
    std::atomic<bool> acted_{false};
    std::string image_;
};

// Shift-JIS bytes of JIS X 0208 code jis (first byte high).
inline std::string jis_sjis(unsigned jis) {
    unsigned j1 = jis >> 8, j2 = jis & 0xFF;
    unsigned s1 = (j1 + 1) / 2 + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = j2 + ((j1 & 1) ? (j2 >= 0x60 ? 0x20 : 0x1F) : 0x7E);
    return std::string{static_cast<char>(s1), static_cast<char>(s2)};
}

// What cells 0..n-1 of row r hold, as JIS codes (0 blank, -1 other ink).
inline std::vector<int> cells(const Screen& s, int r, int n) {
    std::vector<int> out;
    for (int c = 0; c < n; ++c) out.push_back(s.cell_code(r, c));
    return out;
}

// The video mode the run set last ("mode 3", "mode 5"), from its trace.
inline std::string last_mode(const RunResult& r) {
    for (auto it = r.trace.rbegin(); it != r.trace.rend(); ++it)
        if (it->rfind("mode ", 0) == 0) return *it;
    return "";
}

// How many cursor bars the window shows: rows 0-5, columns 0-26 (column 26
// is the place after the last cell of a full row).
inline int cursor_bars(const Screen& s) {
    int n = 0;
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c <= 26; ++c) {
            bool bar = true;
            for (int y = 9 * r; y < 9 * r + 9 && bar; ++y) bar = s.pixel(2 + 9 * c, y) != 0;
            n += bar ? 1 : 0;
        }
    return n;
}

// The mibr that has path open (a forked copy of the test may hold it too).
inline pid_t pid_holding(const std::string& path) {
    DIR* proc = opendir("/proc");
    if (!proc) return 0;
    pid_t found = 0;
    while (dirent* e = readdir(proc)) {
        pid_t pid = std::atoi(e->d_name);
        if (pid <= 0 || pid == getpid()) continue;
        std::ifstream comm(std::string("/proc/") + e->d_name + "/comm");
        std::string name;
        if (!std::getline(comm, name) || name != "mibr") continue;
        std::string fds = std::string("/proc/") + e->d_name + "/fd";
        DIR* d = opendir(fds.c_str());
        if (!d) continue;
        while (dirent* f = readdir(d)) {
            char to[4096];
            ssize_t n = readlink((fds + "/" + f->d_name).c_str(), to, sizeof to - 1);
            if (n > 0 && std::string(to, static_cast<size_t>(n)) == path) found = pid;
        }
        closedir(d);
        if (found) break;
    }
    closedir(proc);
    return found;
}

// Runs the editor as who (this user when null) on args, types keys, and
// sends sig while it waits for the key after them.  Another user's run goes
// through setpriv rather than run_as: a fork of this process, which holds
// the gate's thread, could wait for ever on a lock that thread held.
inline UserRun end_with_signal(const Machine& m, const std::vector<std::string>& args, const std::string& keys,
                               int sig, const Identity* who = nullptr,
                               const std::map<std::string, std::string>& env = {}) {
    bool sent = false;
    SnapGate gate(m.root() + "/waiting.fifo", [&] {
        pid_t pid = 0;
        for (int k = 0; k < 500 && pid == 0; ++k) {
            pid = pid_holding(m.root() + "/waiting.fifo");
            if (pid == 0) usleep(2000);
        }
        sent = pid > 0 && ::kill(pid, sig) == 0;
    });
    UserRun u;
    if (!gate.ready()) {
        u.describe = "no FIFO";
        return u;
    }
    const std::string script = keys + gate.token() + "F3";
    RunResult r;
    if (who) {
        const std::string key_file = machine_base(m) + "/signal.keys";
        {
            std::ofstream f(key_file, std::ios::binary);
            f << script;
        }
        (void)!::chown(key_file.c_str(), who->uid, who->gid);
        std::vector<std::string> all = {"--reuid=" + std::to_string(who->uid), "--regid=" + std::to_string(who->gid),
                                        "--clear-groups", MIBR_BINARY};
        all.insert(all.end(), args.begin(), args.end());
        std::map<std::string, std::string> full = {{"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", key_file}};
        for (const auto& [name, value] : env) full[name] = value;
        r = m.run_program("/usr/bin/setpriv", all, full);
    } else {
        r = m.run(args, script, env);
    }
    u.status = r.status;
    u.describe = r.describe();
    gate.finish();
    if (!sent) u.describe += "\n[the signal was not sent]";
    return u;
}

}  // namespace faults
