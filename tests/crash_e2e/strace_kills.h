// Killing a run of mibr at one chosen system call with strace's fault
// injection (-e inject=SYSCALL:signal=KILL:when=N), and finding, in the
// log of a run left alone, the calls of one step of the editor: those
// between two lines of its event trace.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "support/harness.h"

namespace crash {

constexpr const char* strace_binary = "/usr/bin/strace";

// One system call of a run: its name and which call of that name it is,
// counted from the start of the process (strace's when=).
struct Call {
    std::string name;
    int ordinal;
    std::string line;   // as strace showed it, for failure messages
};

// The environment of Machine::run, for a run started through strace.
inline std::map<std::string, std::string> editor_env(const Machine& m, const std::string& keys_file,
                                                     const std::string& trace_file) {
    // A leak check at the end would trace the process itself, which strace
    // already does.
    std::string asan = "detect_leaks=0";
    if (const char* given = std::getenv("ASAN_OPTIONS")) asan = std::string(given) + ":" + asan;
    return {{"MIBR_FRONTEND", "script"}, {"MIBR_KEYS", keys_file}, {"MIBR_TRACE", trace_file},
            {"MIBR_ROOT", m.root()},     {"ASAN_OPTIONS", asan}};
}

inline std::string write_keys(const Machine& m, const std::string& keys) {
    std::string file = m.root() + "/../crash.keys";
    std::ofstream(file, std::ios::binary) << keys;
    return file;
}

// Runs mibr under strace with the strace options given before the program.
inline RunResult run_traced(const Machine& m, const std::vector<std::string>& strace_options,
                            const std::vector<std::string>& args, const std::string& keys) {
    std::vector<std::string> all = strace_options;
    all.push_back(MIBR_BINARY);
    all.insert(all.end(), args.begin(), args.end());
    return m.run_program(strace_binary, all,
                         editor_env(m, write_keys(m, keys), m.root() + "/../crash.trace"));
}

// The log of a run left alone: every system call, one a line.
inline std::vector<std::string> reference_log(const Machine& m, const std::vector<std::string>& args,
                                              const std::string& keys, RunResult& run) {
    const std::string log = m.root() + "/../reference.strace";
    run = run_traced(m, {"-f", "-qq", "-o", log}, args, keys);
    std::vector<std::string> lines;
    std::ifstream f(log);
    for (std::string line; std::getline(f, line);) {
        // "PID name(arguments) = result"; signals and the end are no calls.
        size_t at = line.find_first_not_of("0123456789 ");
        if (at == std::string::npos || line.compare(at, 3, "---") == 0 || line.compare(at, 3, "+++") == 0)
            continue;
        lines.push_back(line.substr(at));
    }
    return lines;
}

inline std::string name_of_call(const std::string& line) { return line.substr(0, line.find('(')); }

// The text a line writes to descriptor fd ("" when it is no such write).
inline std::string written_to(const std::string& line, const std::string& fd) {
    const std::string head = "write(" + fd + ", \"";
    if (line.compare(0, head.size(), head) != 0) return "";
    return line.substr(head.size());
}

// The calls that follow the event-trace line `after` (itself the first
// after `once`, when given) up to the next trace line that starts with
// `until`, leaving out the trace's own writes.  The trace's descriptor is
// the one its first line ("mode 5") went to.
inline std::vector<Call> calls_between(const std::vector<std::string>& log, const std::string& once,
                                       const std::string& after, const std::string& until) {
    std::string trace_fd;
    for (const std::string& line : log) {
        if (line.rfind("write(", 0) == 0 && line.find(", \"mode 5") != std::string::npos) {
            trace_fd = line.substr(6, line.find(',') - 6);
            break;
        }
    }
    std::map<std::string, int> count;
    std::vector<Call> step;
    enum { before_once, before_after, inside, done } where = once.empty() ? before_after : before_once;
    for (const std::string& line : log) {
        std::string name = name_of_call(line);
        int ordinal = ++count[name];
        std::string event = trace_fd.empty() ? "" : written_to(line, trace_fd);
        const bool trace = !event.empty();
        if (where == before_once && trace && event.rfind(once, 0) == 0) {
            where = before_after;
        } else if (where == before_after && trace && event.rfind(after, 0) == 0) {
            where = inside;
        } else if (where == inside && trace && event.rfind(until, 0) == 0) {
            where = done;
        } else if (where == inside && !trace && name != "getrandom") {
            // getrandom touches no file, and how often the C library calls
            // it (malloc's first use, each temporary name) varies from run
            // to run, so its count would not find the same call again.
            step.push_back({name, ordinal, line});
        }
    }
    return step;
}

// Kills the run at call c; the run's result (status -1 when it was killed).
inline RunResult run_killed_at(const Machine& m, const Call& c, const std::vector<std::string>& args,
                               const std::string& keys) {
    return run_traced(m,
                      {"-f", "-qq", "-o", "/dev/null", "-e", "trace=" + c.name, "-e",
                       "inject=" + c.name + ":signal=KILL:when=" + std::to_string(c.ordinal)},
                      args, keys);
}

inline bool strace_works() {
    std::ifstream f(strace_binary);
    return f.good();
}

#define REQUIRE_STRACE()                                                                          \
    do {                                                                                          \
        if (!crash::strace_works()) FAIL() << crash::strace_binary << " is needed (scripts/deps/test.txt)"; \
    } while (0)

// The document the save tests save: twenty short lines.  The save drops
// the first (Ctrl+T to the start, Ctrl+D cuts the line), so the new file
// is shorter than the old.
inline std::string old_document() {
    std::string s;
    char line[16];
    for (int i = 0; i < 20; ++i) {
        std::snprintf(line, sizeof line, "L%04d\r\n", i);
        s += line;
    }
    return s;
}

// The document name (in the current folder) holds old_document(); with
// second_link a hard link in c:\docs makes its saves rewrite it in place.
inline void set_up_document(Machine& m, bool second_link, const std::string& name = "MEMO.TXT") {
    m.write(name, old_document());
    if (second_link) {
        std::filesystem::create_directories(m.host("c:\\docs"));
        ASSERT_EQ(::link(m.host(name).c_str(), (m.host("c:\\docs") + "/keep.txt").c_str()), 0);
    }
}

}  // namespace crash
