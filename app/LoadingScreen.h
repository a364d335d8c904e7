#pragma once

// The picture shown over the old screen while a switch loads: the theme's frame
// (kImageLoadingFrame) with its bar (kImageLoadingBar) filled to loaded /
// (total - 1), both anchored at the frame's bottom-right corner on the
// window's. It swallows every key, button and motion (only the application's
// hot keys act) and does not cover the picture, so the old screen keeps drawing
// behind it. Both images belong to the theme's group 0, loaded with the theme.

#include <cstdint>

#include "app/DrawHandler.h"
#include "app/InputNullifier.h"

class Image;

class LoadingScreen : public DrawHandler, public InputNullifier {
public:
    LoadingScreen(Application* app, int total);

    // One more asset has arrived.
    void step();
    bool draw(Application* app, Graphics* graphics) override;

    int32_t getTotal() const { return m_total; }
    int32_t getLoaded() const { return m_loaded; }
    // The share of the bar shown, 0 to 1.
    float getFraction() const;

private:
    Application* m_app;
    Image* m_frame;
    Image* m_bar;
    int32_t m_total;
    int32_t m_loaded = 0;
};
