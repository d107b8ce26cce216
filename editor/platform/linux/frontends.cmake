# The interactive front ends: a desktop window through SDL2 and a terminal
# through libtermkey.  Either is left out (its start fails) when its library
# is missing or switched off.
option(MIBR_WITH_SDL2 "Build the desktop window front end (SDL2)" ON)
option(MIBR_WITH_TERMKEY "Build the terminal front end (libtermkey)" ON)

if(MIBR_WITH_SDL2)
  find_package(SDL2 CONFIG QUIET)
  if(TARGET SDL2::SDL2)
    target_link_libraries(mibr_platform PUBLIC SDL2::SDL2)
    target_compile_definitions(mibr_platform PUBLIC MIBR_HAVE_SDL2=1)
  else()
    message(STATUS "SDL2 not found: mibr is built without its window")
  endif()
endif()

if(MIBR_WITH_TERMKEY)
  find_package(PkgConfig QUIET)
  if(PkgConfig_FOUND)
    pkg_check_modules(TERMKEY QUIET IMPORTED_TARGET termkey)
  endif()
  if(TERMKEY_FOUND)
    target_link_libraries(mibr_platform PUBLIC PkgConfig::TERMKEY)
    target_compile_definitions(mibr_platform PUBLIC MIBR_HAVE_TERMKEY=1)
  else()
    message(STATUS "libtermkey not found: mibr is built without its terminal front end")
  endif()
endif()
