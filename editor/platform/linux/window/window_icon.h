// The window's icon: the page's icon (page/icon.svg, installed as the
// desktop's mibr icon) drawn in code, so that the window needs no image
// file or image library to show it.
#pragma once

#include <cstdint>

constexpr int window_icon_size = 64;

// The icon as ARGB pixels (alpha in the top byte), row by row.
void window_icon_pixels(uint32_t pixels[window_icon_size * window_icon_size]);

#if MIBR_HAVE_SDL2
#include <SDL.h>

// Gives window the icon; does nothing where SDL cannot.
void set_window_icon(SDL_Window* window);
#endif
