# Region redraws through the main loop, over fakes (no window).
bloop_add_test(app_region_redraw LABEL app
  SOURCES RegionRedrawTest.cpp AllocationCounter.cpp
  LIBS bloop_app)
