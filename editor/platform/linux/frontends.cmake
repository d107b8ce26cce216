# The interactive front ends: a desktop window through SDL2 and a terminal
# through terminfo (tinfo: the screen's sequences and the keys' strings;
# the keys are decoded by the editor itself).
# Either is left out of the front-end table (asked for, it says why it
# cannot start) when its library is missing or switched off.  SDL2 is not
# linked: the window loads it when it starts, so only its headers are
# needed to build.
option(MIBR_WITH_SDL2 "Build the desktop window front end (SDL2, loaded at run time)" ON)
option(MIBR_WITH_TERMINAL "Build the terminal front end (tinfo)" ON)

find_package(PkgConfig QUIET)

if(MIBR_WITH_SDL2)
  find_package(SDL2 CONFIG QUIET)
  set(mibr_sdl2_target "")
  if(TARGET SDL2::SDL2)
    set(mibr_sdl2_target SDL2::SDL2)
  elseif(PkgConfig_FOUND)
    pkg_check_modules(MIBR_SDL2 QUIET IMPORTED_TARGET sdl2)
    if(MIBR_SDL2_FOUND)
      set(mibr_sdl2_target PkgConfig::MIBR_SDL2)
    endif()
  endif()
  if(mibr_sdl2_target)
    get_target_property(mibr_sdl2_includes ${mibr_sdl2_target} INTERFACE_INCLUDE_DIRECTORIES)
    target_include_directories(mibr_platform SYSTEM PUBLIC ${mibr_sdl2_includes})
    target_compile_definitions(mibr_platform PUBLIC MIBR_HAVE_SDL2=1)
    target_link_libraries(mibr_platform PUBLIC ${CMAKE_DL_LIBS})
  else()
    message(STATUS "SDL2 not found: mibr is built without its window")
  endif()
endif()

if(MIBR_WITH_TERMINAL)
  if(PkgConfig_FOUND)
    pkg_check_modules(MIBR_TINFO QUIET IMPORTED_TARGET tinfo)
  endif()
  if(MIBR_TINFO_FOUND)
    target_link_libraries(mibr_platform PUBLIC PkgConfig::MIBR_TINFO)
    target_compile_definitions(mibr_platform PUBLIC MIBR_HAVE_TERMINAL=1)
  else()
    message(STATUS "tinfo (libncurses-dev) not found: mibr is built without its terminal front end")
  endif()
endif()
