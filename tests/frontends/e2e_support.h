// What the end-to-end tests of the window and the terminal share: the keys
// they type (in the key script's words, xdotool's and tmux's), running
// programs in the background, and waiting on the editor's trace.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/harness.h"

extern char** environ;

namespace e2e {

// One step typed into the editor.
struct Step {
    std::string script;                 // in the key script
    std::vector<std::string> xdotool;   // arguments of xdotool
    std::vector<std::string> tmux;      // arguments of tmux send-keys after the target
    int keys;                           // keys the editor reads for it
};

// Composes, cancels, converts, inserts, switches to direct input, types
// with Shift, moves, deletes, copies and pastes a line, inserts a TAB.
inline std::vector<Step> steps() {
    return {
        {"\"ni\"", {"type", "ni"}, {"-l", "ni"}, 2},
        {"Esc", {"key", "Escape"}, {"Escape"}, 1},
        {"\"kana\"", {"type", "kana"}, {"-l", "kana"}, 4},
        {"Space", {"key", "space"}, {"Space"}, 1},
        {"Enter", {"key", "Return"}, {"Enter"}, 1},
        {"F10", {"key", "F10"}, {"F10"}, 1},
        {"\" Hi!~\"", {"type", " Hi!~"}, {"-l", " Hi!~"}, 5},
        {"Enter", {"key", "Return"}, {"Enter"}, 1},
        {"\"xy\"", {"type", "xy"}, {"-l", "xy"}, 2},
        {"Left", {"key", "Left"}, {"Left"}, 1},
        {"BS", {"key", "BackSpace"}, {"BSpace"}, 1},
        {"Home", {"key", "Home"}, {"Home"}, 1},
        {"Ctrl+C", {"key", "ctrl+c"}, {"C-c"}, 1},
        {"Up", {"key", "Up"}, {"Up"}, 1},
        {"Ctrl+V", {"key", "ctrl+v"}, {"C-v"}, 1},
        {"Tab", {"key", "Tab"}, {"Tab"}, 1},
        {"End", {"key", "End"}, {"End"}, 1},
    };
}

inline std::string script_of(const std::vector<Step>& s) {
    std::string out;
    for (const Step& step : s) out += step.script + "\n";
    return out;
}

inline bool on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string p = path ? path : "/usr/bin:/bin";
    size_t i = 0;
    while (i <= p.size()) {
        size_t j = p.find(':', i);
        if (j == std::string::npos) j = p.size();
        std::string file = p.substr(i, j - i) + "/" + program;
        if (access(file.c_str(), X_OK) == 0) return true;
        i = j + 1;
    }
    return false;
}

// Waits for cond, checking it often; false if it still fails after a
// minute, which only a hung program explains.
inline bool eventually(const std::function<bool()>& cond, int seconds = 60) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!cond()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

inline std::vector<std::string> lines_of(const std::string& path) {
    std::vector<std::string> v;
    std::ifstream f(path);
    for (std::string line; std::getline(f, line);) v.push_back(line);
    return v;
}

// How many keys the editor has read, by its trace.
inline int keys_read(const std::string& trace) {
    int n = 0;
    for (const std::string& line : lines_of(trace))
        if (line.rfind("key ", 0) == 0 || line.rfind("char ", 0) == 0) ++n;
    return n;
}

inline bool traced(const std::string& trace, const std::string& event) {
    for (const std::string& line : lines_of(trace))
        if (line == event) return true;
    return false;
}

// The environment of this process without MIBR_* variables, plus extra,
// under the runs' own locale (see program_environment).
inline std::vector<std::string> environment(const std::map<std::string, std::string>& extra) {
    return program_environment(extra);
}

// A program started in the background; killed by the destructor if it
// still runs.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::map<std::string, std::string>& env,
          const std::string& dir, const std::string& out_file, int keep_fd = -1) {
        std::vector<std::string> env_strings = environment(env);
        std::vector<char*> envp, args;
        for (std::string& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> argv_copy = argv;
        for (std::string& s : argv_copy) args.push_back(s.data());
        args.push_back(nullptr);
        pid_ = fork();
        if (pid_ == 0) {
            int in = open("/dev/null", O_RDONLY);
            int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            for (int fd = 3; fd < 256; ++fd)
                if (fd != keep_fd) close(fd);
            if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
            execvpe(args[0], args.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() {
        if (pid_ > 0 && !done_) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    pid_t pid() const { return pid_; }
    // Whether it ended; its exit status (-1 when killed by a signal).
    bool ended() {
        if (done_) return true;
        int st;
        if (waitpid(pid_, &st, WNOHANG) == pid_) {
            done_ = true;
            status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
        }
        return done_;
    }
    int status() const { return status_; }

private:
    pid_t pid_ = -1;
    bool done_ = false;
    int status_ = -1;
};

// Runs a command line through the shell and gives its standard output.
inline std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// An X display that no server answers: no socket, no lock file.
inline std::string unused_display() {
    for (int n = 99;; ++n) {
        const std::string number = std::to_string(n);
        if (access(("/tmp/.X11-unix/X" + number).c_str(), F_OK) != 0 &&
            access(("/tmp/.X" + number + "-lock").c_str(), F_OK) != 0)
            return ":" + number;
    }
}

inline std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// A tmux server of our own, with one pane running a shell command.
class Tmux {
public:
    Tmux(const std::string& command, int cols, int rows) {
        static int count = 0;
        socket_ = "mibr-test-" + std::to_string(getpid()) + "-" + std::to_string(++count);
        // The pane's programs run under the tests' own locale (the server
        // itself under a UTF-8 one); a command may set another.
        run({"new-session", "-d", "-s", "t", "-x", std::to_string(cols), "-y", std::to_string(rows),
             default_locale_shell + command});
    }
    ~Tmux() { run({"kill-server"}); }
    std::string run(const std::vector<std::string>& args) const {
        std::string cmd = "LC_ALL=C.UTF-8 tmux -u -f /dev/null -L " + socket_;
        for (const std::string& a : args) cmd += " " + shell_quoted(a);
        return output_of(cmd + " 2>&1");
    }
    void send(const std::vector<std::string>& keys) const {
        std::vector<std::string> args = {"send-keys", "-t", "t"};
        args.insert(args.end(), keys.begin(), keys.end());
        run(args);
    }
    std::string capture() const { return run({"capture-pane", "-p", "-t", "t"}); }
    // The pane's cursor, 0-based column and row.
    std::pair<int, int> cursor() const {
        const std::string at = run({"display-message", "-p", "-t", "t", "#{cursor_x} #{cursor_y}"});
        return {std::atoi(at.c_str()), std::atoi(at.c_str() + at.find(' ') + 1)};
    }
    bool alternate_screen() const { return run({"display-message", "-p", "-t", "t", "#{alternate_on}"}) == "1\n"; }

private:
    std::string socket_;
};

// The LCD that the key script's run of the same steps showed.
inline Screen expected_screen(const Machine& m, const std::string& doc, const std::vector<Step>& s) {
    RunResult r = m.run({doc}, script_of(s) + "snap:expected.pbm\n");
    Screen shown = Screen::load(m.host("expected.pbm"));
    // The steps reached the editor: the converted word and the direct
    // text after it (shown full-width), the copied line pasted.
    EXPECT_NE(shown.row(0).find("仮名　Ｈｉ！～"), std::string::npos) << shown.text();
    EXPECT_EQ(shown.row(1), "ｙ¶") << shown.text();
    return shown;
}

inline bool same_image(const Screen& a, const Screen& b) { return a.valid && b.valid && a.ink == b.ink; }

// A 1920-byte LCD memory (bit 0 leftmost) from a pixel function.
template <typename F>
std::vector<uint8_t> lcd_bytes(F ink) {
    std::vector<uint8_t> bytes(1920, 0);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 240; ++x)
            if (ink(x, y)) bytes[y * 30 + x / 8] |= static_cast<uint8_t>(1 << (x % 8));
    return bytes;
}

}  // namespace e2e
