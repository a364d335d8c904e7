# <build>/Resources/ sits beside <build>/bin/, so "executable folder +
# ../Resources/" resolves in the build tree as it does when installed.
set(BLOOP_FONT_CANDIDATES
    /usr/share/fonts/truetype/ttf-bitstream-vera/VeraBd.ttf)
set(BLOOP_FONT_SOURCE "")
foreach(candidate IN LISTS BLOOP_FONT_CANDIDATES)
  if(EXISTS ${candidate})
    set(BLOOP_FONT_SOURCE ${candidate})
    break()
  endif()
endforeach()
if(NOT BLOOP_FONT_SOURCE)
  message(FATAL_ERROR "VeraBd.ttf not found: install Debian's ttf-bitstream-vera")
endif()

add_custom_command(
  OUTPUT ${BLOOP_RESOURCES_DIR}/VeraBd.ttf
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${BLOOP_FONT_SOURCE}
          ${BLOOP_RESOURCES_DIR}/VeraBd.ttf
  DEPENDS ${BLOOP_FONT_SOURCE}
  COMMENT "Copying VeraBd.ttf into Resources")
add_custom_target(bloop_resources ALL DEPENDS ${BLOOP_RESOURCES_DIR}/VeraBd.ttf)
