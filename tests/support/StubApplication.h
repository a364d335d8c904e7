#pragma once

// An application with no machine behind it, for tests that hand an Application* to the asset
// manager, the loaders or the sound code. Resources live under m_resourceDir (name appended with
// no separator) and extensions follow the game's own rule. The renderer, sound player, asset
// manager and theme are whatever the test puts in the fields: null by default, never owned (and
// setTheme does not change the field). Every other call does nothing and every other getter
// answers empty, zero or null.

#include "app/Application.h"
#include "core/String.h"
#include "core/Vector3.h"

#include <cstdint>

class StubApplication : public Application {
public:
    void run() override {}
    void quit() override {}
    void hide() override {}
    void hideOthers() override {}
    void addDrawHandler(DrawHandler*) override {}
    void removeDrawHandler(DrawHandler*) override {}
    void addInputHandler(InputHandler*) override {}
    void removeInputHandler(InputHandler*) override {}
    void addUpdateHandler(UpdateHandler*) override {}
    void removeUpdateHandler(UpdateHandler*) override {}
    void requestRedraw() override {}
    Graphics* getGraphics() override { return m_graphics; }
    SoundPlayer* getSoundPlayer() override { return m_soundPlayer; }
    AssetManager* getAssetManager() override { return m_assetManager; }
    Theme* getTheme() override { return m_theme; }
    void setTheme(Theme*) override {}
    void captureMouse(bool) override {}
    uint32_t getTicks() override { return 0; }
    void setTitle(const String&) override {}
    void setFrameRate(int) override {}
    String getResourcePath(const String& name) override { return m_resourceDir + name; }
    String getExtension(const String& path) override { return ::getExtension(path); }
    void showOpenDialog(const String&, const String&, FileSelectHandler*) override {}
    void showSaveDialog(const String&, const String&, FileSelectHandler*) override {}
    AppMenuBar* getMenuBar() override { return nullptr; }
    void setMenuBar(AppMenuBar*) override {}
    AppMenuBar* createMenuBar() override { return nullptr; }
    Preferences* getPreferences() override { return nullptr; }
    void setPreferences(Preferences*) override {}
    bool isFullScreen() override { return false; }
    Vector3 getWindowPosition() override { return Vector3(); }
    void getViewportSize(float& width, float& height) override { width = height = 0; }
    void setFullScreenFlag(bool) override {}
    void setWindowPosition(const Vector3&) override {}
    void setWindowSize(const Vector3&) override {}
    void resetWindowSize() override {}
    void resetMedWindowSize() override {}
    void resetLargeWindowSize() override {}
    void setFullScreenWindowSize() override {}

    String m_resourceDir = "/res/";
    Graphics* m_graphics = nullptr;
    SoundPlayer* m_soundPlayer = nullptr;
    AssetManager* m_assetManager = nullptr;
    Theme* m_theme = nullptr;
};
