#include "platform/linux/window/x11_errors.h"

#include "platform/linux/linux_frontends.h"

#include <dlfcn.h>

namespace {

// The part of Xlib's XErrorEvent that is read here (Xlib.h is not used:
// SDL loads libX11 itself, and the editor does not link it).
struct XErrorEventHead {
    int type;
    void* display;
    unsigned long resourceid;
    unsigned long serial;
    unsigned char error_code;
    unsigned char request_code;
    unsigned char minor_code;
};

constexpr unsigned char bad_window = 3;     // BadWindow
constexpr unsigned char x_send_event = 25;  // X_SendEvent

using XErrorHandler = int (*)(void*, XErrorEventHead*);
using XIOErrorHandler = int (*)(void*);
XErrorHandler handler_before = nullptr;
XIOErrorHandler io_handler_before = nullptr;
void* x11 = nullptr;

int on_x_error(void* display, XErrorEventHead* e) {
    if (e->error_code == bad_window && e->request_code == x_send_event) return 0;
    return handler_before ? handler_before(display, e) : 0;
}

// The X server went away (it ended, or its connection broke): the window
// and everything SDL holds of it are gone with it, and any call into SDL
// now would wait on the dead connection.  The run ends as at a hang-up.
int on_x_io_error(void*) { end_with_display_lost(); }

}  // namespace

void pass_over_lost_window_events() {
    if (x11) return;
    x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (set) handler_before = set(on_x_error);
    using SetIOHandler = XIOErrorHandler (*)(XIOErrorHandler);
    auto set_io = reinterpret_cast<SetIOHandler>(dlsym(x11, "XSetIOErrorHandler"));
    if (set_io) io_handler_before = set_io(on_x_io_error);
}

void release_x11_errors() {
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"))) set(handler_before);
    using SetIOHandler = XIOErrorHandler (*)(XIOErrorHandler);
    if (auto set_io = reinterpret_cast<SetIOHandler>(dlsym(x11, "XSetIOErrorHandler"))) set_io(io_handler_before);
    handler_before = nullptr;
    io_handler_before = nullptr;
    dlclose(x11);
    x11 = nullptr;
}
