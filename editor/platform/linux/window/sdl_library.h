// SDL2 is loaded only when the window is wanted, so that terminal and
// script runs neither link it nor load it, and mibr runs where SDL2 is not
// installed.  The window calls SDL through this table.
#pragma once

#if MIBR_HAVE_SDL2
#include <SDL.h>

// The shared object asked for: SDL2's runtime soname.
constexpr const char sdl_soname[] = "libSDL2-2.0.so.0";

#define MIBR_SDL_FUNCTIONS(F) \
    F(SetHint)                 \
    F(GetVersion)              \
    F(InitSubSystem)           \
    F(QuitSubSystem)           \
    F(Quit)                    \
    F(GetError)                \
    F(GetCurrentVideoDriver)   \
    F(GetDisplayUsableBounds)  \
    F(CreateWindow)            \
    F(DestroyWindow)           \
    F(GetWindowID)             \
    F(GetWindowFlags)          \
    F(GetWindowDisplayIndex)   \
    F(SetWindowSize)           \
    F(SetWindowMinimumSize)    \
    F(GetWindowSurface)        \
    F(UpdateWindowSurface)     \
    F(MapRGB)                  \
    F(FillRect)                \
    F(StartTextInput)          \
    F(StopTextInput)           \
    F(SetTextInputRect)        \
    F(SetWindowTitle)          \
    F(GetClipboardText)        \
    F(SetClipboardText)        \
    F(free)                    \
    F(PollEvent)               \
    F(WaitEvent)               \
    F(WaitEventTimeout)        \
    F(EventState)              \
    F(GetTicks)

struct SdlLibrary {
#define MIBR_SDL_MEMBER(name) decltype(&SDL_##name) name;
    MIBR_SDL_FUNCTIONS(MIBR_SDL_MEMBER)
#undef MIBR_SDL_MEMBER
    // SDL 2.26 and later: the primary selection (the middle button's
    // paste); null in older ones.
    char* (*GetPrimarySelectionText)();
};

// Loads SDL2 and looks up every function of the table; null when it is not
// installed or lacks one, with the reason in why (why_size bytes).
const SdlLibrary* sdl_load(char* why, unsigned why_size);
// Unloads it again, after SDL_Quit; the table is gone.
void sdl_unload();
#endif
