// The ways a run can end: a return from the editor, dos_exit, or a fatal
// signal.  The front end is stopped on each of them.
#include "platform/platform.h"
#include "platform/linux/frontend.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT};
constexpr int signal_count = sizeof fatal_signals / sizeof fatal_signals[0];
// What each signal did before: the default action, or a sanitizer's report.
struct sigaction previous[signal_count];

void on_exit_stop() { stop_frontend(); }

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    stop_frontend();
    for (int i = 0; i < signal_count; ++i)
        if (fatal_signals[i] == sig) sigaction(sig, &previous[i], nullptr);
    // A real fault happens again once this handler returns, now under the
    // previous action; any other signal is raised again (it is delivered as
    // soon as this handler returns).
    bool fault = sig == SIGSEGV && info && info->si_code > 0;
    if (!fault) raise(sig);
}

}  // namespace

void guard_program_end() {
    std::atexit(on_exit_stop);
    for (int i = 0; i < signal_count; ++i) {
        struct sigaction sa = {};
        sa.sa_sigaction = on_fatal_signal;
        sa.sa_flags = SA_SIGINFO;
        sigemptyset(&sa.sa_mask);
        sigaction(fatal_signals[i], &sa, &previous[i]);
    }
}

void dos_exit(int status) {
    // The front end stops first, so that a lost LCD image can still change
    // the status; exit() then flushes and closes every stream, as DOS does
    // at a program's end.
    std::exit(end_status(status) & 0xFF);
}
