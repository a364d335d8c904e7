#pragma once
// The two window files. "FullScreen.dat" remembers whether the program ran
// full screen (read before the application exists: it is a constructor
// argument); "WindowState.dat" remembers where the window frame stood and how
// large the drawing area was, in window pixels, while it was windowed. Both
// start with "BWS1". A missing, foreign or short file means full screen and
// no stored window state, so the first run starts full screen.

#include "core/String.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

class Application;

struct WindowStateRecord {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
};

struct WindowStateFile {
    UserFileStatus status;
    bool valid = false; // all four values were read
    WindowStateRecord record;
};

struct FullScreenFile {
    UserFileStatus status;
    bool valid = false;
    int32_t flag = 1;
};

WindowStateFile parseWindowState(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> serializeWindowState(const WindowStateRecord& record);
// Whether a stored state is worth applying: width and height in 100..16384,
// x and y in -32768..32767. Anything else would ask for an absurd video mode.
bool isWindowStateUsable(const WindowStateRecord& record);
// The state of a windowed application, each value truncated toward zero.
WindowStateRecord currentWindowState(Application* app);

FullScreenFile parseFullScreen(const std::vector<uint8_t>& bytes);
std::vector<uint8_t> serializeFullScreen(bool fullScreen);

// The stored flag (any non-zero value means full screen); true without a
// usable file.
bool loadFullScreen();
bool loadFullScreen(const String& folder);
bool saveFullScreen(Application* app);
bool saveFullScreen(Application* app, const String& folder);

// Restores position and size of a windowed application from a usable file.
void loadWindowState(Application* app);
void loadWindowState(Application* app, const String& folder);
// Writes the state only while windowed; a full-screen run keeps the file of
// the last windowed one and reports success.
bool saveWindowState(Application* app);
bool saveWindowState(Application* app, const String& folder);
