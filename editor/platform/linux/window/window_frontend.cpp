// The desktop window: the emulated LCD drawn large, dark ink on the pale
// grey-green of the palmtop's glass, and the keyboard read as a PC's.  The
// window opens when the editor enters graphics mode, so that messages
// printed before that stay on standard output.
//
// The parts, in reading order:
//   the picture and the title                       paint, show_host_state
//   the clipboard                                   paste, copy_document
//   the window: open, close, resized, its events    largest_scale ... handle
//   finding a display                               display_names ... start_desktop_video
//   the front end's calls                           window_start ... window_stop
#include "platform/machine/lcd_controller.h"
#include "platform/linux/linux_frontends.h"
#include "platform/linux/lcd_catch_up.h"
#include "platform/screen/lcd_glass.h"

#if MIBR_HAVE_SDL2



#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/linux/window/sdl_library.h"
#include "platform/linux/window/window_composition.h"
#include "platform/linux/window/window_icon.h"
#include "platform/linux/window/x11_errors.h"
#include "platform/linux/window/window_keys.h"
#include "platform/screen/host_line.h"

namespace {

constexpr int lcd_width = 240;
constexpr int lcd_height = 64;
constexpr int default_scale = 4;

// The glass every front end draws, the page's canvas too.
constexpr GlassColour ground = glass_ground;
constexpr GlassColour ink = glass_ink;

const SdlLibrary* sdl = nullptr;
bool video_started = false;
SDL_Window* window = nullptr;
int scale = default_scale;
WindowKeyState key_state;

// The LCD is painted when the editor waits, not at every refresh.
LcdCatchUp unpainted;
// The title as last set: the document's and the program's name, then the
// host's line.
std::string title_shown;
// Where the LCD is drawn in the window now, and at what factor.
int lcd_left = 0, lcd_top = 0, lcd_factor = 1;


// Draws the LCD's memory, centred at the largest whole factor that fits
// the window as it is now, and over it what the input method composes.
void paint() {
    unpainted.shown();
    if (!window) return;
    SDL_Surface* s = sdl->GetWindowSurface(window);
    if (!s) return;
    const Uint32 ground_pixel = sdl->MapRGB(s->format, ground.r, ground.g, ground.b);
    const Uint32 ink_pixel = sdl->MapRGB(s->format, ink.r, ink.g, ink.b);
    sdl->FillRect(s, nullptr, ground_pixel);
    const int f = window_scale_to_fit(s->w, s->h);
    const int ox = (s->w - lcd_width * f) / 2, oy = (s->h - lcd_height * f) / 2;
    lcd_left = ox, lcd_top = oy, lcd_factor = f;
    const EditorStateSeen& editor = editor_state_seen();
    window_composition_place(editor.cursor_x ? *editor.cursor_x : 0, editor.cursor_y ? *editor.cursor_y : 0);
    auto inked = [](int x, int y) {
        bool ink;
        return window_composition_covers(x, y, ink) ? ink : lcd_pixel(x, y) != 0;
    };
    for (int y = 0; y < lcd_height; ++y) {
        int x = 0;
        while (x < lcd_width) {
            if (!inked(x, y)) {
                ++x;
                continue;
            }
            int run = x;
            while (run < lcd_width && inked(run, y)) ++run;
            SDL_Rect r = {ox + x * f, oy + y * f, (run - x) * f, f};
            sdl->FillRect(s, &r, ink_pixel);
            x = run;
        }
    }
    sdl->UpdateWindowSurface(window);
}

// What the editor waits with, outside the LCD: the host's line in the
// title, the bell (SDL has none: the terminal the window was started from
// rings it, if any), and the input method's candidate window put at the
// cursor bar.
void show_host_state() {
    if (host_take_bell() && isatty(STDERR_FILENO)) std::fputs("\a", stderr);
    if (!window) return;
    const std::string title = document_title() + " \xE2\x80\x94 " + current_host_line(false);  // U+2014 EM DASH
    host_message_shown();
    if (title != title_shown) {
        title_shown = title;
        sdl->SetWindowTitle(window, title.c_str());
    }
    const EditorStateSeen& editor = editor_state_seen();
    if (editor.cursor_x && editor.cursor_y) {
        SDL_Rect bar = {lcd_left + (3 + *editor.cursor_x - 1) * lcd_factor, lcd_top + *editor.cursor_y * lcd_factor,
                        lcd_factor, 9 * lcd_factor};
        sdl->SetTextInputRect(&bar);
    }
}

// Pastes the clipboard or the primary selection, literally.
void paste(WindowAction from) {
    char* text = from == WindowAction::paste_primary
                     ? (sdl->GetPrimarySelectionText ? sdl->GetPrimarySelectionText() : nullptr)
                     : sdl->GetClipboardText();
    if (text && *text) keyboard_paste(text, std::strlen(text));
    if (text) sdl->free(text);
}

// The whole document onto the clipboard, as the page's Copy text.
void copy_document() {
    std::string utf8, why;
    if (!document_as_utf8(&utf8, &why)) {
        host_message("Not copied: " + why, true);
        return;
    }
    if (sdl->SetClipboardText(utf8.c_str()) != 0)
        host_message(std::string("Not copied: ") + sdl->GetError(), true);
    else
        host_message("Copied the document to the clipboard", false);
}

// The largest factor at which the window fits on the screen it opens on.
int largest_scale(int display) {
    SDL_Rect bounds;
    if (display < 0 || sdl->GetDisplayUsableBounds(display, &bounds) != 0) return 1 << 10;
    return window_scale_to_fit(bounds.w, bounds.h);
}

void open_window() {
    if (window || !video_started) return;
    if (scale > largest_scale(0)) scale = largest_scale(0);
    window = sdl->CreateWindow(document_title().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              lcd_width * scale, lcd_height * scale, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "mibr: cannot open a window: %s\n", sdl->GetError());
        return;
    }
    sdl->SetWindowMinimumSize(window, lcd_width, lcd_height);
    set_window_icon(window);
    sdl->StartTextInput();
    paint();
}

void close_window() {
    if (!window) return;
    title_shown.clear();
    key_state.composing.clear();
    window_composition_set("", -1);
    sdl->StopTextInput();
    sdl->DestroyWindow(window);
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
    Uint32 flags = sdl->GetWindowFlags(window);
    if (!(flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP))) {
        int f = window_scale_after_resize(lcd_width * scale, lcd_height * scale, w, h);
        int most = largest_scale(sdl->GetWindowDisplayIndex(window));
        scale = f < most ? f : most;
        sdl->SetWindowSize(window, lcd_width * scale, lcd_height * scale);
    }
    paint();
}

// An input method answers a key it took (its commit, what it composes
// now) on a D-Bus connection of its own, which SDL reads only when it
// pumps its events, while it sleeps on the X connection alone: the answer
// would wait for the next X event.  So after any X event (SDL passes each
// on as a desktop event) the window looks again every few milliseconds
// for a while before it sleeps.
constexpr Uint32 input_method_watch_ms = 500;
constexpr int input_method_look_ms = 10;
Uint32 input_method_watch_until = 0;

int wait_event(SDL_Event& e) {
    while (static_cast<Sint32>(input_method_watch_until - sdl->GetTicks()) > 0)
        if (sdl->WaitEventTimeout(&e, input_method_look_ms)) return 1;
    return sdl->WaitEvent(&e);
}

// Handles one event; true when it typed at least one key.
bool handle(const SDL_Event& e) {
    if (e.type == SDL_SYSWMEVENT) {
        input_method_watch_until = sdl->GetTicks() + input_method_watch_ms;
        return false;
    }
    if (e.type == SDL_WINDOWEVENT && window && e.window.windowID == sdl->GetWindowID(window)) {
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            resized(e.window.data1, e.window.data2);
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED)
            paint();
    }
    std::vector<uint16_t> keys;
    window_keys_from_event(key_state, e, keys);
    if (e.type == SDL_TEXTEDITING_EXT) sdl->free(e.editExt.text);
    for (uint16_t k : keys) keyboard_push(k);
    if (window_composition_set(key_state.composing, key_state.composing_cursor, key_state.clause_start,
                               key_state.clause_length))
        paint();
    if (key_state.left_out) {
        host_text_left_out(key_state.left_out, key_state.first_left_out);
        key_state.left_out = 0;
    }
    const WindowAction action = key_state.action;
    key_state.action = WindowAction::none;
    if (action == WindowAction::copy_document) {
        copy_document();
        show_host_state();
    } else if (action != WindowAction::none) {
        paste(action);
        return keyboard_holds_paste() || !keys.empty();
    }
    return !keys.empty();
}

// What the user's environment names as the display, for messages.
std::string display_names() {
    std::string names;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
        if (const char* v = std::getenv(var); v && *v)
            names += (names.empty() ? "" : ", ") + std::string(var) + "=" + v;
    return names;
}

// The window's surface is a small one-bit picture: SDL would present it
// through OpenGL, which loads the GL driver and its compiler (some 90 MB
// resident) for nothing.  SDL_FRAMEBUFFER_ACCELERATION in the environment
// still asks for it: a hint set here gives way to the variable.
void present_without_gl() { sdl->SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

// One try with the video driver SDL is given (null: SDL_VIDEODRIVER's).
bool try_video_driver(const char* driver, std::string& why) {
    if (driver) sdl->SetHint("SDL_VIDEODRIVER", driver);
    if (driver && std::strcmp(driver, "x11") == 0) pass_over_lost_window_events();
    if (sdl->InitSubSystem(SDL_INIT_VIDEO) != 0) {
        why = sdl->GetError();
        return false;
    }
    const char* used = sdl->GetCurrentVideoDriver();
    if (used && (std::strcmp(used, "x11") == 0 || std::strcmp(used, "wayland") == 0)) return true;
    why = std::string("SDL offers only its \"") + (used ? used : "?") + "\" video driver";
    sdl->QuitSubSystem(SDL_INIT_VIDEO);
    return false;
}

// Starts SDL's video with the driver of a real desktop: X11 where DISPLAY
// is set, else Wayland.  SDL would otherwise go on with an invisible
// "offscreen" display when none answers, and the editor would wait for
// keys nobody can type.
bool start_desktop_video(std::string& why) {
    // A driver the user named wins; it must still be a desktop's.
    if (std::getenv("SDL_VIDEODRIVER")) return try_video_driver(nullptr, why);
    if (std::getenv("DISPLAY") && try_video_driver("x11", why)) return true;
    return std::getenv("WAYLAND_DISPLAY") && try_video_driver("wayland", why);
}

bool window_start() {
    // Only a desktop session gets a window; elsewhere the terminal serves.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) {
        frontend_start_failure("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
    char why[320];
    sdl = sdl_load(why, sizeof why);
    if (!sdl) {
        frontend_start_failure("%s", why);
        return false;
    }
    // The platform handles SIGINT and SIGTERM itself.
    sdl->SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    sdl->SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    sdl->SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // What an input method composes, whole and with its cursor, however
    // long (SDL 2.0.22 and later; older ones cut it in pieces).
    sdl->SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_version linked;
    sdl->GetVersion(&linked);
    key_state.editing_in_pieces = SDL_VERSIONNUM(linked.major, linked.minor, linked.patch) < SDL_VERSIONNUM(2, 0, 22);
    present_without_gl();
    std::string reason;
    begin_utf8_characters();
    if (!start_desktop_video(reason)) {
        end_utf8_characters();
        frontend_start_failure("no X11 or Wayland display answers (%s): %s", display_names().c_str(),
                               reason.c_str());
        // Gone again, so that the terminal that serves instead stays light.
        sdl->Quit();
        sdl = nullptr;
        sdl_unload();
        release_x11_errors();
        return false;
    }
    video_started = true;
    sdl->EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return true;
}

bool window_poll_keys(bool wait) {
    if (!video_started) return false;
    // The editor wants a key: give the user somewhere to type it.
    if (wait && !window) open_window();
    if (wait && !window) return false;
    if (wait && unpainted.pending()) paint();
    if (wait) show_host_state();
    bool typed = false;
    SDL_Event e;
    while (sdl->PollEvent(&e)) typed |= handle(e);
    while (wait && !typed) {
        if (!wait_event(e)) return false;
        typed |= handle(e);
    }
    return true;
}

void window_lcd_changed() {
    if (!window) return;
    // A paste is painted once it is in, not on the way.
    if (unpainted.changed() && !keyboard_holds_paste()) paint();
}

void window_mode_changed(uint8_t mode) {
    if (mode == video_graphics_mode)
        open_window();
    else
        close_window();
}

void window_stop() {
    close_window();
    if (video_started) sdl->Quit();
    video_started = false;
    release_x11_errors();
    end_utf8_characters();
}

}  // namespace

const FrontEnd WindowFrontEnd = {"window", window_start, window_poll_keys, window_lcd_changed,
                                 window_mode_changed, window_stop};

#endif  // MIBR_HAVE_SDL2
