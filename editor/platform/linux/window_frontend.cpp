// The desktop window: the emulated LCD drawn large, dark ink on the pale
// grey-green of the palmtop's glass, and the keyboard read as a PC's.  The
// window opens when the editor enters graphics mode, so that messages
// printed before that stay on standard output.
#include "platform/linux/frontend.h"
#include "platform/shared/lcd_glass.h"

#if MIBR_HAVE_SDL2

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/linux/window_keys.h"

namespace {

constexpr int lcd_width = 240;
constexpr int lcd_height = 64;
constexpr int default_scale = 4;

// The glass every front end draws, the page's canvas too.
constexpr GlassColour ground = glass_ground;
constexpr GlassColour ink = glass_ink;

bool video_started = false;
SDL_Window* window = nullptr;
int scale = default_scale;
WindowKeyState key_state;

// Draws the LCD's memory, centred at the largest whole factor that fits
// the window as it is now.
void paint() {
    if (!window) return;
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s) return;
    const Uint32 ground_pixel = SDL_MapRGB(s->format, ground.r, ground.g, ground.b);
    const Uint32 ink_pixel = SDL_MapRGB(s->format, ink.r, ink.g, ink.b);
    SDL_FillRect(s, nullptr, ground_pixel);
    const int f = window_scale_to_fit(s->w, s->h);
    const int ox = (s->w - lcd_width * f) / 2, oy = (s->h - lcd_height * f) / 2;
    for (int y = 0; y < lcd_height; ++y) {
        int x = 0;
        while (x < lcd_width) {
            if (!lcd_pixel(x, y)) {
                ++x;
                continue;
            }
            int run = x;
            while (run < lcd_width && lcd_pixel(run, y)) ++run;
            SDL_Rect r = {ox + x * f, oy + y * f, (run - x) * f, f};
            SDL_FillRect(s, &r, ink_pixel);
            x = run;
        }
    }
    SDL_UpdateWindowSurface(window);
}

// The largest factor at which the window fits on the screen it opens on.
int largest_scale(int display) {
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0) return 1 << 10;
    return window_scale_to_fit(bounds.w, bounds.h);
}

void open_window() {
    if (window || !video_started) return;
    if (scale > largest_scale(0)) scale = largest_scale(0);
    window = SDL_CreateWindow("mibr", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              lcd_width * scale, lcd_height * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "mibr: cannot open a window: %s\n", SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window, lcd_width, lcd_height);
    SDL_StartTextInput();
    paint();
}

void close_window() {
    if (!window) return;
    SDL_StopTextInput();
    SDL_DestroyWindow(window);
    window = nullptr;
}

// Keeps the window at a whole multiple of the LCD after the user resized
// it; a maximised or full-screen window keeps its size and the LCD is
// centred in it.
void resized(int w, int h) {
    if (w == lcd_width * scale && h == lcd_height * scale) {
        paint();
        return;
    }
    Uint32 flags = SDL_GetWindowFlags(window);
    if (!(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        int f = window_scale_after_resize(lcd_width * scale, lcd_height * scale, w, h);
        int most = largest_scale(SDL_GetWindowDisplayIndex(window));
        scale = f < most ? f : most;
        SDL_SetWindowSize(window, lcd_width * scale, lcd_height * scale);
    }
    paint();
}

// Handles one event; true when it typed at least one key.
bool handle(const SDL_Event& e) {
    if (e.type == SDL_WINDOWEVENT && window && e.window.windowID == SDL_GetWindowID(window)) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            resized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            paint();
    }
    std::vector<uint16_t> keys;
    window_keys_from_event(key_state, e, keys);
    for (uint16_t k : keys) keyboard_push(k);
    return !keys.empty();
}

bool window_start() {
    // Only a desktop session gets a window; elsewhere the terminal serves.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER"))
        return false;
    // The platform handles SIGINT and SIGTERM itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    video_started = true;
    return true;
}

bool window_poll_keys(bool wait) {
    if (!video_started) return false;
    // The editor wants a key: give the user somewhere to type it.
    if (wait && !window) open_window();
    if (wait && !window) return false;
    bool typed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) typed |= handle(e);
    while (wait && !typed) {
        if (!SDL_WaitEvent(&e)) return false;
        typed |= handle(e);
    }
    return true;
}

void window_lcd_changed() { paint(); }

void window_mode_changed(uint8_t mode) {
    if (mode == 5)
        open_window();
    else
        close_window();
}

void window_stop() {
    close_window();
    if (video_started) SDL_Quit();
    video_started = false;
}

}  // namespace

const FrontEnd WindowFrontEnd = {"window", window_start, window_poll_keys, window_lcd_changed,
                                 window_mode_changed, window_stop};

#else  // built without SDL2: there is no window to open

static bool no_start() { return false; }
static bool no_keys(bool) { return false; }
static void no_lcd() {}
static void no_mode(uint8_t) {}
static void no_stop() {}

const FrontEnd WindowFrontEnd = {"window", no_start, no_keys, no_lcd, no_mode, no_stop};

#endif
