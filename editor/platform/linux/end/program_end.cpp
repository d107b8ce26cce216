// The ways a run can end: a return from the editor, dos_exit, or a fatal
// signal.  The front end is stopped on each of them.
#include "platform/platform.h"
#include "platform/linux/linux_frontends.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int fatal_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT};
constexpr int signal_count = sizeof fatal_signals / sizeof fatal_signals[0];
// What each signal did before: the default action, or a sanitizer's report.
struct sigaction previous[signal_count];

void (*hangup_save)() = nullptr;

void on_exit_stop() { stop_frontend(); }

void on_fatal_signal(int sig, siginfo_t* info, void*) {
    // The user went away without saving, or the run was interrupted,
    // quit or terminated: the text is kept before anything else happens.
    if ((sig == SIGHUP || sig == SIGTERM || sig == SIGINT || sig == SIGQUIT) && hangup_save) hangup_save();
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

void set_hangup_save(void (*save)()) { hangup_save = save; }

void keep_unsaved_text() {
    if (!hangup_save) return;
    // The hang-up that often comes right after waits until the text is
    // down: its handler would end the program in the middle.
    sigset_t endings, before;
    sigemptyset(&endings);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&endings, sig);
    sigprocmask(SIG_BLOCK, &endings, &before);
    hangup_save();
    sigprocmask(SIG_SETMASK, &before, nullptr);
}

void end_with_display_lost() {
    static const char lost[] = "mibr: the connection to the display is lost\n";
    (void)!write(STDERR_FILENO, lost, sizeof lost - 1);
    keep_unsaved_text();
    // No exit(): its handlers would stop the front end through the lost
    // connection.
    _exit(display_lost_status);
}

void guard_program_end() {
    std::atexit(on_exit_stop);
    for (int i = 0; i < signal_count; ++i) {
        struct sigaction sa = {};
        sa.sa_sigaction = on_fatal_signal;
        sa.sa_flags = SA_SIGINFO;
        // One ending at a time: a hang-up is often followed by a
        // termination, which must not cut the first one's save short.
        sigemptyset(&sa.sa_mask);
        for (int other : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&sa.sa_mask, other);
        sigaction(fatal_signals[i], &sa, &previous[i]);
    }
}

void dos_exit(int status) {
    // The front end stops first, so that a lost LCD image can still change
    // the status; exit() then flushes and closes every stream, as DOS does
    // at a program's end.
    std::exit(end_status(status) & 0xFF);
}
