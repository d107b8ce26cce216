// Looking SDL2's functions up at run time.
#include "platform/linux/window/sdl_library.h"

#if MIBR_HAVE_SDL2

#include <dlfcn.h>

#include <cstdio>

namespace {

// Not null once the library is open; sdl_load then hands out the same table without looking
// anything up again.
void* handle = nullptr;
SdlLibrary table;

}  // namespace

const SdlLibrary* sdl_load(char* why, unsigned why_size) {
    if (handle) return &table;
    // RTLD_NOW makes unresolved symbols fail here, not at a later call; RTLD_LOCAL keeps SDL's
    // symbols out of other libraries' lookups.
    handle = dlopen(sdl_soname, RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char* e = dlerror();
        std::snprintf(why, why_size, "%s is not installed (%s)", sdl_soname, e ? e : "not found");
        return nullptr;
    }
// A missing function unloads everything, so no half-filled table is handed out and a later call
// starts afresh.
#define MIBR_SDL_LOOKUP(name)                                                                    \
    table.name = reinterpret_cast<decltype(table.name)>(dlsym(handle, "SDL_" #name));           \
    if (!table.name) {                                                                           \
        std::snprintf(why, why_size, "%s has no SDL_%s: SDL 2.0.5 or later is needed", sdl_soname, \
                      #name);                                                                    \
        sdl_unload();                                                                            \
        return nullptr;                                                                          \
    }
    MIBR_SDL_FUNCTIONS(MIBR_SDL_LOOKUP)
#undef MIBR_SDL_LOOKUP
    table.GetPrimarySelectionText =
        reinterpret_cast<char* (*)()>(dlsym(handle, "SDL_GetPrimarySelectionText"));
    // GetPrimarySelectionText may still be null here, so callers must test it before use.
    return &table;
}

void sdl_unload() {
    if (handle) dlclose(handle);
    handle = nullptr;
    // Pointers from sdl_load still point at this object, whose entries are now null.
    table = SdlLibrary{};
}

#endif
