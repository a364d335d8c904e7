#pragma once
// The real SDLApplication over the seams a test gives it, 800 x 600 and
// windowed, for tests that watch what the code asks of the loop: it counts
// the redraw requests (a region or changed request counts too, as the
// application passes each on as a plain one) and keeps the rectangles of the
// region requests, then hands every request on as it came. Its asset
// manager, sound player and theme are its own unless the test names one in
// their place (never owned; null gives its own back).

#include "graphics/Rect.h"
#include "shell/SDLApplication.h"

#include <vector>

class CountingApplication : public SDLApplication {
public:
    explicit CountingApplication(const Seams& seams)
        : SDLApplication(0, nullptr, String("Bloopland"), 800, 600, false, seams) {}

    void requestRedraw() override {
        ++m_redraws;
        SDLApplication::requestRedraw();
    }
    void requestRegionRedraw(const Rect& logicalRect) override {
        m_regions.push_back(logicalRect);
        SDLApplication::requestRegionRedraw(logicalRect);
    }
    AssetManager* getAssetManager() override {
        return m_assets != nullptr ? m_assets : SDLApplication::getAssetManager();
    }
    SoundPlayer* getSoundPlayer() override {
        return m_sound != nullptr ? m_sound : SDLApplication::getSoundPlayer();
    }
    Theme* getTheme() override { return m_theme != nullptr ? m_theme : SDLApplication::getTheme(); }

    // Redraw requests since the last reset, region requests included.
    int redraws() const { return m_redraws; }
    // The rectangles of the region requests among them.
    const std::vector<Rect>& regions() const { return m_regions; }
    void resetRequests() {
        m_redraws = 0;
        m_regions.clear();
    }

    // What the getters answer in place of the application's own.
    void standInAssetManager(AssetManager* assets) { m_assets = assets; }
    void standInSoundPlayer(SoundPlayer* sound) { m_sound = sound; }
    void standInTheme(Theme* theme) { m_theme = theme; }

private:
    int m_redraws = 0;
    std::vector<Rect> m_regions;
    AssetManager* m_assets = nullptr;
    SoundPlayer* m_sound = nullptr;
    Theme* m_theme = nullptr;
};
