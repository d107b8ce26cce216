#include "platform/linux/window/window_icon.h"

#if MIBR_HAVE_SDL2
#include <dlfcn.h>

#include "platform/linux/window/sdl_library.h"
#endif

namespace {

struct Box {
    int x, y, w, h;
};

// icon.svg's 64x64 picture: the body, the glass, and the ink of its letters
// (its path is all rectangles; the last letter's hole is cut after).
constexpr uint32_t body = 0x5a6055, glass = 0xb8c4a8, ink = 0x242c24;
constexpr int body_radius = 10;
constexpr Box glass_box = {6, 18, 52, 28};
constexpr Box ink_boxes[] = {{12, 24, 8, 2},  {15, 26, 2, 12}, {12, 30, 8, 2},  {26, 24, 2, 14},
                             {30, 28, 8, 2},  {33, 24, 2, 14}, {44, 24, 8, 14}};
constexpr Box ink_hole = {46, 26, 4, 10};

bool inside(const Box& b, int x, int y) { return x >= b.x && x < b.x + b.w && y >= b.y && y < b.y + b.h; }

// How much of pixel (x, y) the rounded body covers, 0 to 255, from 4x4
// samples, so that its corners are smooth as the SVG's are.
uint32_t body_cover(int x, int y) {
    int covered = 0;
    for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) {
            double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
            double cx = px < body_radius ? body_radius : px > window_icon_size - body_radius ? window_icon_size - body_radius : px;
            double cy = py < body_radius ? body_radius : py > window_icon_size - body_radius ? window_icon_size - body_radius : py;
            covered += (px - cx) * (px - cx) + (py - cy) * (py - cy) <= body_radius * body_radius;
        }
    return static_cast<uint32_t>(covered * 255 / 16);
}

}  // namespace

void window_icon_pixels(uint32_t pixels[window_icon_size * window_icon_size]) {
    for (int y = 0; y < window_icon_size; ++y)
        for (int x = 0; x < window_icon_size; ++x) {
            uint32_t colour = body;
            if (inside(glass_box, x, y)) colour = glass;
            for (const Box& b : ink_boxes)
                if (inside(b, x, y)) colour = ink;
            if (inside(ink_hole, x, y)) colour = glass;
            pixels[y * window_icon_size + x] = body_cover(x, y) << 24 | colour;
        }
}

#if MIBR_HAVE_SDL2

// The three calls are looked up here, in the SDL the window loaded, so that
// an SDL without them still opens the window.
void set_window_icon(SDL_Window* window) {
    void* sdl = dlopen(sdl_soname, RTLD_NOW | RTLD_NOLOAD);
    if (!sdl) return;
    auto create = reinterpret_cast<decltype(&SDL_CreateRGBSurfaceWithFormatFrom)>(
        dlsym(sdl, "SDL_CreateRGBSurfaceWithFormatFrom"));
    auto set = reinterpret_cast<decltype(&SDL_SetWindowIcon)>(dlsym(sdl, "SDL_SetWindowIcon"));
    auto release = reinterpret_cast<decltype(&SDL_FreeSurface)>(dlsym(sdl, "SDL_FreeSurface"));
    static uint32_t pixels[window_icon_size * window_icon_size];
    if (create && set && release) {
        window_icon_pixels(pixels);
        SDL_Surface* icon = create(pixels, window_icon_size, window_icon_size, 32, window_icon_size * 4,
                                   SDL_PIXELFORMAT_ARGB8888);
        if (icon) {
            set(window, icon);  // SDL keeps its own copy
            release(icon);
        }
    }
    dlclose(sdl);
}

#endif
