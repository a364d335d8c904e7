#pragma once

#include <string>
#include <utility>
#include <vector>

#include "app/Application.h"
#include "core/RefPtr.h"
#include "core/String.h"

class PackageFile;
class SoundPlayer;

// A signed package of test members written to this process's test output folder and opened as
// the game opens its own, with a key made for the tests.
RefPtr<PackageFile>
makeSoundPackage(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& members);

// Just enough of an application for the asset manager and the Ogg loader: resource paths, the
// extension rule and the sound player. Everything else is absent.
class SoundTestApplication : public Application {
public:
    explicit SoundTestApplication(SoundPlayer* player) : m_player(player) {}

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
    Graphics* getGraphics() override { return nullptr; }
    SoundPlayer* getSoundPlayer() override { return m_player; }
    AssetManager* getAssetManager() override { return nullptr; }
    Theme* getTheme() override { return nullptr; }
    void setTheme(Theme*) override {}
    void captureMouse(bool) override {}
    uint32_t getTicks() override { return 0; }
    void setTitle(const String&) override {}
    void setFrameRate(int) override {}
    String getResourcePath(const String& name) override { return String("/res/") + name; }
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

private:
    SoundPlayer* m_player;
};
