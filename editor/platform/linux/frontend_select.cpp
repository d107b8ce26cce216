// Choosing the front end of a run, and stopping it once however the run
// ends (MIBR_SCREEN is written then).
#include "platform/machine/lcd_controller.h"
#include "platform/screen/lcd_image.h"
#include "platform/linux/linux_frontends.h"
#include "platform/platform.h"
#include "platform/linux/linux_platform.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Picks one front end from the environment, starts it, and remembers it in active so that every
// later ending can stop it. A failed start leaves its reason in failure and its exit status in
// failure_status for the caller to fetch. Stopping works through the stopped flag: dos_exit stops
// the front end by way of end_status, and the handler run by exit() then finds the flag set and
// does nothing. A screen image that could not be written is noted in image_lost, which can still
// change the final status.
const FrontEnd* active = nullptr;
std::atomic<bool> stopped{false};
std::atomic<bool> image_lost{false};

// Every front end by name; one whose library this build was made without
// has no table, only the reason it cannot start.
struct Choice {
    const char* name;
    const FrontEnd* fe;
    const char* absent;
};
const Choice all_frontends[] = {
#if MIBR_HAVE_SDL2
    {"window", &WindowFrontEnd, nullptr},
#else
    {"window", nullptr, "mibr was built without SDL2's headers"},
#endif
#if MIBR_HAVE_TERMINAL
    {"terminal", &TerminalFrontEnd, nullptr},
#else
    {"terminal", nullptr, "mibr was built without its terminal (no tinfo)"},
#endif
    {"script", &ScriptFrontEnd, nullptr},
};
// These references go by position, so the table must keep the order window, terminal, script in
// every build.
const Choice& window_choice = all_frontends[0];
const Choice& terminal_choice = all_frontends[1];
const Choice& script_choice = all_frontends[2];

char failure[512];
int failure_status = 2;

const FrontEnd* start_named(const Choice& c) {
    // Cleared first, so a reason left by a window that failed quietly is not printed as this front
    // end's.
    failure[0] = '\0';
    if (c.fe && c.fe->start()) return c.fe;
    if (!c.fe) frontend_start_failure("%s", c.absent);
    if (failure[0])
        std::fprintf(stderr, "mibr: the %s front end cannot start: %s\n", c.name, failure);
    else
        std::fprintf(stderr, "mibr: the %s front end cannot start\n", c.name);
    // A script that cannot start ends with 2, like a wrong setting; a window or terminal that
    // cannot start, or is absent from the build, ends with 1.
    failure_status = c.fe == &ScriptFrontEnd ? 2 : 1;
    return nullptr;
}

}  // namespace

// A bad MIBR_TERMINAL is refused whichever front end would run. After that MIBR_FRONTEND decides,
// then a non-empty MIBR_KEYS selects the script, then the window is tried, and the terminal comes
// last. A window named outright reports its failure; one tried by default gives way to the
// terminal without a message. An empty variable counts as unset.
const FrontEnd* start_frontend() {
    const char* wanted = std::getenv("MIBR_FRONTEND");
    const FrontEnd* fe = nullptr;
    failure_status = 2;
    if (const char* mode = std::getenv("MIBR_TERMINAL");
        mode && *mode && std::strcmp(mode, "text") != 0 && std::strcmp(mode, "lcd") != 0) {
        std::fprintf(stderr, "mibr: MIBR_TERMINAL=%s: no such terminal picture (text, lcd)\n", mode);
        return nullptr;
    }
    if (wanted && *wanted) {
        const Choice* chosen = nullptr;
        for (const Choice& c : all_frontends)
            if (std::strcmp(c.name, wanted) == 0) chosen = &c;
        if (!chosen) {
            std::fprintf(stderr, "mibr: MIBR_FRONTEND=%s: no such front end (window, terminal, script)\n",
                         wanted);
            return nullptr;
        }
        fe = start_named(*chosen);
    } else if (const char* keys = std::getenv("MIBR_KEYS"); keys && *keys) {
        fe = start_named(script_choice);
    } else if (window_choice.fe && window_choice.fe->start()) {
        fe = window_choice.fe;
    } else {
        fe = start_named(terminal_choice);
    }
    active = fe;
    stopped = false;
    return fe;
}

const FrontEnd* active_frontend() { return active; }

int frontend_start_status() { return failure_status; }

// Called from a front end's start() to give the reason that start_named prints; text beyond 511
// bytes is cut.
void frontend_start_failure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(failure, sizeof failure, format, args);
    va_end(args);
}

const FrontEnd* running_frontend() { return active; }

void host_keys_ended(const FrontEnd& fe) {
    if (std::strcmp(fe.name, "script") == 0) {
        std::fputs("key script ended\n", stderr);
    } else {
        std::fprintf(stderr, "mibr: no more keys from the %s\n", fe.name);
        // The terminal went away (often just before its hang-up arrives):
        // what the user typed is kept as at a hang-up.
        keep_unsaved_text();
    }
    dos_exit(2);
}

void stop_frontend() {
    // With no front end active the flag stays untouched. The exchange lets just one caller
    // through, even if a signal's handler calls this during a stop already under way.
    if (!active || stopped.exchange(true)) return;
    lcd_settle();
    active->stop();
    const char* screen = std::getenv("MIBR_SCREEN");
    if (screen && *screen && !write_pbm(lcd_final_image(), screen)) {
        std::fprintf(stderr, "mibr: cannot write the screen image %s\n", screen);
        image_lost = true;
    }
}

void lcd_image_lost() { image_lost = true; }

int end_status(int status) {
    // Must come before the test, since stopping is what may set image_lost. A status other than 0
    // is kept: an earlier error outranks the lost image.
    stop_frontend();
    return status == 0 && image_lost ? image_lost_status : status;
}
