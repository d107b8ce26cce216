// The ways a run can end: a return from the editor, dos_exit, or a fatal
// signal.  The front end is stopped on each of them.
#include "platform/platform.h"
#include "platform/linux/frontend.h"

#include <signal.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGSEGV, SIGABRT};

void on_exit_stop() { stop_frontend(); }

void on_fatal_signal(int sig) {
    stop_frontend();
    // With the default action back, the signal ends the program as it would
    // have (it is delivered once this handler returns).
    signal(sig, SIG_DFL);
    raise(sig);
}

}  // namespace

void guard_program_end() {
    std::atexit(on_exit_stop);
    for (int sig : fatal_signals) {
        struct sigaction sa = {};
        sa.sa_handler = on_fatal_signal;
        sigemptyset(&sa.sa_mask);
        sigaction(sig, &sa, nullptr);
    }
}

void dos_exit(int status) {
    // exit() runs the stop registered above and flushes and closes every
    // stream, as DOS does at a program's end.
    std::exit(status & 0xFF);
}
