#pragma once
// A headless Application for tests and tools: no window, no GL, no audio
// device. Its clock is virtual and moves only through step(), which delivers
// the queued input and then runs one update pass at the same clock value,
// as one iteration of the main loop does. It owns a recording sound player,
// stand-in sounds for every theme slot (no real theme), a settings store in a temporary
// folder (also set as XDG_DATA_HOME while the application lives), and it
// records redraw requests and the mouse capture.

#include "app/Application.h"
#include "core/RefPtr.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class DrawHandler;
class FakeTheme;
class InputHandler;
class RecordingSoundPlayer;
class UpdateHandler;

class TestApplication : public Application {
public:
    TestApplication();
    ~TestApplication() override;
    TestApplication(const TestApplication&) = delete;
    TestApplication& operator=(const TestApplication&) = delete;

    // Queued input, then the update pass, both at the current clock; then
    // the clock moves on by ms.
    void step(uint32_t ms);
    void setTicks(uint32_t ticks) { m_ticks = ticks; }

    // Input waiting for the next step, dispatched newest handler first until
    // one consumes it.
    void queueKeyDown(int key, char unicode = 0, int modifiers = 0);
    void queueKeyUp(int key, char unicode = 0, int modifiers = 0);
    void queueMouseDown(int buttonMask, int modifiers = 0);
    void queueMouseUp(int buttonMask, int modifiers = 0);
    void queueMouseMove(int x, int y, int dx, int dy);

    RecordingSoundPlayer* getRecordingSoundPlayer() { return m_sound.get(); }
    // Stand-in sounds for every theme slot; games are pointed at it with
    // Game::setSoundLookup, as there is no real theme here.
    FakeTheme* getFakeTheme() { return m_fakeTheme.get(); }
    int32_t getUpdateHandlerCount() const { return static_cast<int32_t>(m_updates.size()); }
    int32_t getDrawHandlerCount() const { return static_cast<int32_t>(m_draw.size()); }
    int32_t getInputHandlerCount() const { return static_cast<int32_t>(m_input.size()); }
    int32_t getRedrawRequests() const { return m_redraws; }
    int32_t getCaptureCount() const { return m_captureCount; }
    bool isRunning() const { return m_running; }
    // The temporary folder, ending in "/".
    const std::string& getDataFolder() const { return m_folder; }

    void run() override;
    void quit() override { m_running = false; }
    void hide() override {}
    void hideOthers() override {}
    void addDrawHandler(DrawHandler* handler) override;
    void removeDrawHandler(DrawHandler* handler) override;
    void addInputHandler(InputHandler* handler) override;
    void removeInputHandler(InputHandler* handler) override;
    void addUpdateHandler(UpdateHandler* handler) override;
    void removeUpdateHandler(UpdateHandler* handler) override;
    void requestRedraw() override { ++m_redraws; }
    Graphics* getGraphics() override { return nullptr; }
    SoundPlayer* getSoundPlayer() override;
    AssetManager* getAssetManager() override { return nullptr; }
    Theme* getTheme() override;
    void setTheme(Theme* theme) override;
    void captureMouse(bool capture) override { m_captureCount += capture ? 1 : -1; }
    uint32_t getTicks() override { return m_ticks; }
    void setTitle(const String& title) override { m_title = title; }
    void setFrameRate(int) override {}
    String getResourcePath(const String& name) override { return name; }
    String getExtension(const String& path) override;
    void showOpenDialog(const String& message, const String& types,
                        FileSelectHandler* handler) override;
    void showSaveDialog(const String& message, const String& type,
                        FileSelectHandler* handler) override;
    AppMenuBar* getMenuBar() override { return m_menuBar; }
    void setMenuBar(AppMenuBar* bar) override { m_menuBar = bar; }
    AppMenuBar* createMenuBar() override { return nullptr; }
    Preferences* getPreferences() override { return m_preferences.get(); }
    void setPreferences(Preferences* preferences) override;
    bool isFullScreen() override { return m_fullScreen; }
    Vector3 getWindowPosition() override { return Vector3(0, 0, 0); }
    void getViewportSize(float& width, float& height) override;
    void setFullScreenFlag(bool fullScreen) override { m_fullScreen = fullScreen; }
    void setWindowPosition(const Vector3&) override {}
    void setWindowSize(const Vector3&) override {}
    void resetWindowSize() override { m_fullScreen = false; }
    void resetMedWindowSize() override { m_fullScreen = false; }
    void resetLargeWindowSize() override { m_fullScreen = false; }
    void setFullScreenWindowSize() override { m_fullScreen = true; }

private:
    struct UpdateEntry {
        RefPtr<UpdateHandler> handler;
        uint32_t start;
    };

    void deliverInput();
    void runUpdates();

    uint32_t m_ticks = 0;
    bool m_running = false;
    int32_t m_redraws = 0;
    int32_t m_captureCount = 0;
    bool m_fullScreen = false;
    std::string m_folder;
    std::string m_oldDataHome;
    bool m_hadDataHome = false;
    String m_title;
    std::vector<RefPtr<DrawHandler>> m_draw;
    std::vector<RefPtr<InputHandler>> m_input;
    std::vector<UpdateEntry> m_updates;
    std::vector<std::function<bool(Application*, InputHandler*)>> m_queued;
    std::unique_ptr<RecordingSoundPlayer> m_sound;
    std::unique_ptr<FakeTheme> m_fakeTheme;
    RefPtr<Theme> m_theme;
    std::unique_ptr<Preferences> m_preferences;
    AppMenuBar* m_menuBar = nullptr;
    RefPtr<FileSelectHandler> m_fileHandler;
};
