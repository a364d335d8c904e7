# Libraries from Debian, found through pkg-config as imported targets.
find_package(PkgConfig REQUIRED)

# SDL 1.2 comes in two implementations, and the game builds and runs on
# both: the classic library (1.2.15) and the compatibility layer over SDL2
# (1.2.50 and later). "auto" takes whichever the system's "sdl" module is;
# "classic" or "compat" insists on one, so that a build machine with the
# other one fails here and not in a window test.
set(BLOOPLAND_SDL auto CACHE STRING "SDL 1.2 to build against: auto, classic or compat")
set_property(CACHE BLOOPLAND_SDL PROPERTY STRINGS auto classic compat)
pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
if(SDL_VERSION VERSION_GREATER_EQUAL 1.2.50)
  set(BLOOP_SDL_KIND compat)
elseif(SDL_VERSION VERSION_GREATER_EQUAL 1.2.15 AND SDL_VERSION VERSION_LESS 1.3)
  set(BLOOP_SDL_KIND classic)
else()
  message(FATAL_ERROR "pkg-config 'sdl' is ${SDL_VERSION}; the game needs the classic "
                      "SDL 1.2.15 or sdl12-compat 1.2.50 or later")
endif()
if(NOT BLOOPLAND_SDL MATCHES "^(auto|classic|compat)$")
  message(FATAL_ERROR "BLOOPLAND_SDL is '${BLOOPLAND_SDL}'; it takes auto, classic or compat")
endif()
# The advice names what this system's packages offer: on Debian 12
# libsdl1.2-dev is the classic library and libsdl1.2-compat-dev the other;
# from Debian 13 on libsdl1.2-dev is sdl12-compat and no classic one is
# packaged at all.
function(bloop_sdl_package_version package result)
  set(version "")
  find_program(BLOOP_APT_CACHE apt-cache)
  if(BLOOP_APT_CACHE)
    execute_process(COMMAND ${BLOOP_APT_CACHE} policy ${package} OUTPUT_VARIABLE policy
                    ERROR_QUIET RESULT_VARIABLE failed)
    if(NOT failed AND policy MATCHES "Candidate: ([^ \n]+)")
      set(version ${CMAKE_MATCH_1})
    endif()
  endif()
  set(${result} "${version}" PARENT_SCOPE)
endfunction()
if(NOT BLOOPLAND_SDL STREQUAL auto AND NOT BLOOPLAND_SDL STREQUAL BLOOP_SDL_KIND)
  if(BLOOPLAND_SDL STREQUAL classic)
    bloop_sdl_package_version(libsdl1.2-dev packaged)
    if(packaged MATCHES "^1\\.2\\.15")
      set(wanted "install the classic libsdl1.2-dev (${packaged})")
    elseif(packaged STREQUAL "" OR packaged STREQUAL "(none)")
      set(wanted "install the development files of the classic SDL 1.2.15")
    else()
      string(CONCAT wanted "this system packages no classic SDL 1.2 (its libsdl1.2-dev, "
                           "${packaged}, is sdl12-compat); build SDL 1.2.15 yourself")
    endif()
  else()
    bloop_sdl_package_version(libsdl1.2-compat-dev packaged)
    if(packaged STREQUAL "" OR packaged STREQUAL "(none)")
      set(wanted "install the development files of sdl12-compat (1.2.50 or later)")
    else()
      set(wanted "install libsdl1.2-compat-dev (${packaged})")
    endif()
  endif()
  message(FATAL_ERROR "BLOOPLAND_SDL=${BLOOPLAND_SDL}, but pkg-config 'sdl' is ${SDL_VERSION} "
                      "(${BLOOP_SDL_KIND}); ${wanted}, point PKG_CONFIG_PATH at its "
                      "sdl.pc, or configure with -DBLOOPLAND_SDL=auto")
endif()
message(STATUS "SDL 1.2: ${SDL_VERSION} (${BLOOP_SDL_KIND})")

# Each folder asks for only what it links; these helpers keep the look-ups in
# one place.
macro(bloop_require_pkg target module)
  if(NOT TARGET PkgConfig::${target})
    pkg_check_modules(${target} REQUIRED IMPORTED_TARGET ${module} ${ARGN})
  endif()
endmacro()

find_package(Threads REQUIRED)
