#pragma once

#include "graphics/RenderDriver.h"

// What both real drivers ask of SDL 1.2's video subsystem alike: starting and stopping it, key
// characters, the window's icon, the desktop's size and SDL's last error. Each driver sets its
// own video mode and draws its own way.
class SdlVideoDriver : public RenderDriver {
public:
    // Retries for a moment while the X server refuses connections (see the .cpp).
    bool initVideo() override;
    void quitVideo() override;
    void enableUnicode(bool enable) override;
    void setWindowIcon(int width, int height, const uint32_t* pixels) override;
    bool getDesktopSize(int& width, int& height) override;
    const char* getError() override;
};
