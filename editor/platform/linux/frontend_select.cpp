// Choosing the front end of a run, and stopping it once however the run
// ends (MIBR_SCREEN is written then).
#include "platform/linux/frontend.h"
#include "platform/platform.h"
#include "platform/linux/linux_platform.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const FrontEnd* active = nullptr;
std::atomic<bool> stopped{false};
std::atomic<bool> image_lost{false};

const FrontEnd* const all_frontends[] = {&WindowFrontEnd, &TerminalFrontEnd, &ScriptFrontEnd};

char failure[512];
int failure_status = 2;

const FrontEnd* start_named(const FrontEnd* fe) {
    failure[0] = '\0';
    if (fe->start()) return fe;
    if (failure[0])
        std::fprintf(stderr, "mibr: the %s front end cannot start: %s\n", fe->name, failure);
    else
        std::fprintf(stderr, "mibr: the %s front end cannot start\n", fe->name);
    failure_status = fe == &ScriptFrontEnd ? 2 : 1;
    return nullptr;
}

}  // namespace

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
        for (const FrontEnd* f : all_frontends)
            if (std::strcmp(f->name, wanted) == 0) fe = f;
        if (!fe) {
            std::fprintf(stderr, "mibr: MIBR_FRONTEND=%s: no such front end (window, terminal, script)\n",
                         wanted);
            return nullptr;
        }
        fe = start_named(fe);
    } else if (const char* keys = std::getenv("MIBR_KEYS"); keys && *keys) {
        fe = start_named(&ScriptFrontEnd);
    } else if (WindowFrontEnd.start()) {
        fe = &WindowFrontEnd;
    } else {
        fe = start_named(&TerminalFrontEnd);
    }
    active = fe;
    stopped = false;
    return fe;
}

const FrontEnd* active_frontend() { return active; }

int frontend_start_status() { return failure_status; }

void frontend_start_failure(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(failure, sizeof failure, format, args);
    va_end(args);
}

const FrontEnd* running_frontend() { return active; }

void stop_frontend() {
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
    stop_frontend();
    return status == 0 && image_lost ? image_lost_status : status;
}
