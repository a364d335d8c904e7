# Libraries from Debian, found through pkg-config as imported targets.
find_package(PkgConfig REQUIRED)

pkg_check_modules(SDL REQUIRED IMPORTED_TARGET sdl)
# The compatibility layer that poses as 1.2 handles captions, window info
# and video restarts differently; the window code relies on classic 1.2.
if(SDL_VERSION VERSION_GREATER_EQUAL 1.2.50)
  message(FATAL_ERROR "pkg-config 'sdl' is ${SDL_VERSION}, the compatibility build; "
                      "install the classic libsdl1.2-dev (1.2.15)")
endif()

# Each folder asks for only what it links; these helpers keep the look-ups in
# one place.
macro(bloop_require_pkg target module)
  if(NOT TARGET PkgConfig::${target})
    pkg_check_modules(${target} REQUIRED IMPORTED_TARGET ${module} ${ARGN})
  endif()
endmacro()

find_package(Threads REQUIRED)
