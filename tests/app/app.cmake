# The application, its main loop and the platform layer under it, over fakes
# (no window), and the real game under a display.
bloop_add_test(app_application LABEL app
  SOURCES ApplicationInputTest.cpp ApplicationLoopTest.cpp ApplicationWindowTest.cpp
          ApplicationSdlEventsTest.cpp
  LIBS bloop_testsupport)

bloop_add_test(app_bloopland_display LABEL app DISPLAY LOCK
  ENV SDL_VIDEODRIVER=x11
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/bloopland_display.sh $<TARGET_FILE:bloopland>)
bloop_add_test(app_application_display LABEL app DISPLAY LOCK
  ENV SDL_VIDEODRIVER=x11
  SOURCES ApplicationDisplayTest.cpp
  LIBS bloop_testsupport)
add_dependencies(app_application_display bloop_resources)
