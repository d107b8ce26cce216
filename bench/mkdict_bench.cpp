// Building the default dictionary, which a user's first start waits for:
// mkdict with the frequency lexicon, each round beside a build in the
// sources' order alone (the floor column), in the same run.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#ifdef MKDICT_BINARY

namespace {

// Runs mkdict with args, its output thrown away; the wall time in ns, or a
// negative value when it failed.
double run_mkdict(std::vector<std::string> args) {
    auto t0 = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        std::vector<char*> argv;
        std::string program = MKDICT_BINARY;
        argv.push_back(&program[0]);
        for (std::string& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
}

void MkdictBuild(benchmark::State& state) {
    if (!std::filesystem::exists("/usr/share/skk/SKK-JISYO.L") ||
        !std::filesystem::exists("/usr/share/mecab/dic/ipadic/Noun.csv")) {
        state.SkipWithError("skkdic or mecab-ipadic is not installed");
        return;
    }
    char tmpl[] = "/tmp/mibr_bench_XXXXXX";
    if (!mkdtemp(tmpl)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    std::string dir = tmpl;
    double source_order_ns = 0;
    long rounds = 0;
    for (auto _ : state) {
        double with_lexicon = run_mkdict({dir + "/lexicon"});
        double plain = run_mkdict({"--source-order", dir + "/plain"});
        if (with_lexicon < 0 || plain < 0) {
            state.SkipWithError("mkdict failed");
            break;
        }
        state.SetIterationTime(with_lexicon / 1e9);
        source_order_ns += plain;
        ++rounds;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    if (rounds) state.counters["floor_ns"] = source_order_ns / double(rounds);
}
BENCHMARK(MkdictBuild)->UseManualTime()->Iterations(5);

}  // namespace

#endif
