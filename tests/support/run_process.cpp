// Running a program of the machine: its own environment, the machine's
// current directory, no standard input, output caught in files, and a kill
// when it runs far too long.
#include "support/harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>

// Starts a program with fork and execve, polls until it ends, and returns its exit status with the
// text it wrote to both output streams. The parent prepares file names, environment, arguments and
// directory; the child only redirects its descriptors, changes directory and replaces itself.
// Output travels through two files, which the parent reads back once waiting is over.
extern char** environ;

namespace {

constexpr int kill_after_seconds = 30;

}  // namespace

std::vector<std::string> program_environment(const std::map<std::string, std::string>& extra) {
    std::vector<std::string> env;
    // The locale decides a new document's form: every run is under LANG=C
    // (Shift-JIS with CR LF) unless the test gives a locale of its own.
    const bool own_locale = extra.count("LANG") || extra.count("LC_ALL") || extra.count("LC_CTYPE");
    // A variable given replaces the test's own (getenv takes the first).
    for (char** e = environ; *e; ++e) {
        const char* eq = std::strchr(*e, '=');
        if (!eq) continue;
        const std::string name(*e, static_cast<size_t>(eq - *e));
        const bool locale = name == "LANG" || name == "LC_ALL" || name == "LC_CTYPE";
        if (name.compare(0, 5, "MIBR_") != 0 && !extra.count(name) && !locale) env.push_back(*e);
    }
    if (!own_locale) env.push_back("LANG=C");
    for (const auto& [name, value] : extra) env.push_back(name + "=" + value);
    return env;
}

RunResult Machine::run_process(const std::string& program, const std::string& argv0,
                               const std::vector<std::string>& args,
                               const std::map<std::string, std::string>& env) const {
    RunResult r;
    std::string out_file = next_file("out");
    std::string err_file = next_file("err");

    // Everything the child needs is made before the fork.
    std::vector<std::string> env_strings = program_environment(env);
    std::vector<char*> envp;
    for (std::string& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> arg_strings = {argv0};
    arg_strings.insert(arg_strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : arg_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::string dir = cwd();

    pid_t pid = fork();
    if (pid < 0) {
        r.err = "fork failed";
        return r;
    }
    if (pid == 0) {
        int in = open("/dev/null", O_RDONLY);
        int out = open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in < 0 || out < 0 || err < 0) _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        setpgid(0, 0);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv.data(), envp.data());
        _exit(127);
    }

    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kill_after_seconds);
    int st = 0;
    for (;;) {
        pid_t got = waitpid(pid, &st, WNOHANG);
        if (got == pid) break;
        if (got < 0) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &st, 0);
            r.timed_out = true;
            break;
        }
        timespec pause = {0, 5 * 1000 * 1000};
        nanosleep(&pause, nullptr);
    }
    r.status = WIFEXITED(st) && !r.timed_out ? WEXITSTATUS(st) : -1;
    r.out = read_whole_file(out_file);
    r.err = read_whole_file(err_file);
    if (r.timed_out) r.err += "\n[killed: still running after " + std::to_string(kill_after_seconds) + " s]\n";
    return r;
}
