# The menu model and the in-window bar, file panels and the chooser, screen
# switching behind the loading screen: headless, over the fake platform.
bloop_add_test(app_screens LABEL app
  SOURCES MenuBarTest.cpp FilePanelTest.cpp ScreenSwitchTest.cpp
  LIBS bloop_testsupport)
