// Choosing the front end of a run, and stopping it once however the run
// ends (MIBR_SCREEN is written then).
#include "platform/linux/frontend.h"
#include "platform/linux/linux_platform.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const FrontEnd* active = nullptr;
std::atomic<bool> stopped{false};
std::atomic<bool> image_lost{false};

const FrontEnd* const all_frontends[] = {&WindowFrontEnd, &TerminalFrontEnd, &ScriptFrontEnd};

const FrontEnd* start_named(const FrontEnd* fe) {
    if (fe->start()) return fe;
    std::fprintf(stderr, "mibr: the %s front end cannot start\n", fe->name);
    return nullptr;
}

}  // namespace

const FrontEnd* start_frontend() {
    const char* wanted = std::getenv("MIBR_FRONTEND");
    const FrontEnd* fe = nullptr;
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

const FrontEnd* running_frontend() { return active; }

void stop_frontend() {
    if (!active || stopped.exchange(true)) return;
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
