# Region redraws through the main loop, over fakes (no window).
bloop_add_test(app_region_redraw LABEL app
  SOURCES RegionRedrawTest.cpp AllocationCounter.cpp
  LIBS bloop_testsupport)

# The real menu's peeks under X: what region frames leave in the window equals a whole redraw.
if(TARGET bloopland)
  bloop_add_test(app_peek_region_display LABEL app DISPLAY LOCK
    ENV SDL_VIDEODRIVER=x11
    COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/peek_region_display.sh $<TARGET_FILE:bloopland>)
endif()
