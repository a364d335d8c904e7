/*
 * Gathers sound, window and handler calls in one log owned by the application; the sound player
 * writes into it through a reference, so the order between both kinds of call can be checked.
 * Handlers appear under the labels in m_names, which a test fills before the calls it wants to
 * read. Queries such as isFullScreen answer from plain fields that a test can set directly.
 */
#pragma once
// A headless Application for the settings and window-file tests: it logs the
// calls these tests look at (handler lists, redraws, window moves and sizes)
// and the sound player's switches and volumes, in order.

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "sound/SoundPlayer.h"
#include "tests/support/StubApplication.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace records_test {

// Logs switches, volumes and most music calls, while effects, resumeMusic and update leave no
// line. No state is kept: getCurrentMusic stays empty even after playMusic.
class LoggingSoundPlayer : public SoundPlayer {
public:
    explicit LoggingSoundPlayer(std::vector<std::string>& log) : m_log(log) {}
    void registerStreamerFactory(const String&, SoundStreamerFactory*) override {}
    void playSound(Sound*, const Vector3&) override {}
    void playMusic(const String& path, bool loop) override {
        m_log.push_back("playMusic " + std::string(path.c_str()) + (loop ? " loop" : ""));
    }
    void stopMusic() override { m_log.push_back("stopMusic"); }
    String getCurrentMusic() const override { return String(); }
    bool isMusicLooping() const override { return false; }
    void update() override {}
    void pauseMusic() override { m_log.push_back("pauseMusic"); }
    void resumeMusic() override {}
    bool isMusicPaused() const override { return false; }
    void setEffectsVolume(float gain) override { m_log.push_back("effectsVolume " + text(gain)); }
    void setEffectsEnabled(bool on) override { m_log.push_back("effectsEnabled " + text(on)); }
    void setMusicVolume(float gain) override { m_log.push_back("musicVolume " + text(gain)); }
    void setMusicEnabled(bool on) override { m_log.push_back("musicEnabled " + text(on)); }
    Sound* createSound(std::unique_ptr<int16_t[]>, int, int, int) override { return nullptr; }

private:
    // Uses the stream's default format, so true gives "effectsEnabled 1" and a gain of 0.5 gives
    // "musicVolume 0.5".
    template <class T> static std::string text(T value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    std::vector<std::string>& m_log;
};

class RecordsFakeApplication : public StubApplication {
public:
    RecordsFakeApplication() : m_sound(m_log) {
        // The inherited pointer is aimed at a member, so the player lives just as long as this
        // application.
        m_soundPlayer = &m_sound;
        // The settings code hands resource names through unchanged.
        m_resourceDir = "";
    }

    void addDrawHandler(DrawHandler* handler) override {
        m_log.push_back("addDrawHandler " + name(handler));
        // New handlers go to the front: adding A and then B leaves B, A. Update handlers are
        // appended instead and stay A, B.
        m_draw.insert(m_draw.begin(), handler);
    }
    void removeDrawHandler(DrawHandler* handler) override {
        m_log.push_back("removeDrawHandler " + name(handler));
        // Finds the entry nearest the front, so a handler added twice remains once. Removing an
        // unknown handler is logged but changes nothing.
        auto found = std::find(m_draw.begin(), m_draw.end(), handler);
        if (found != m_draw.end()) {
            m_draw.erase(found);
        }
    }
    void addInputHandler(InputHandler* handler) override {
        m_log.push_back("addInputHandler " + name(handler));
        m_input.insert(m_input.begin(), handler);
    }
    void removeInputHandler(InputHandler* handler) override {
        m_log.push_back("removeInputHandler " + name(handler));
        auto found = std::find(m_input.begin(), m_input.end(), handler);
        if (found != m_input.end()) {
            m_input.erase(found);
        }
    }
    void addUpdateHandler(UpdateHandler* handler) override {
        m_log.push_back("addUpdateHandler");
        m_update.push_back(handler);
    }
    void removeUpdateHandler(UpdateHandler* handler) override {
        // Drops every entry of this handler at once and, unlike the other removals, writes no line
        // to the log.
        m_update.erase(std::remove(m_update.begin(), m_update.end(), handler), m_update.end());
    }
    void requestRedraw() override { m_log.push_back("requestRedraw"); }
    bool isFullScreen() override { return m_fullScreen; }
    Vector3 getWindowPosition() override { return m_position; }
    void getViewportSize(float& width, float& height) override {
        width = m_viewportWidth;
        height = m_viewportHeight;
    }
    void setFullScreenFlag(bool fullScreen) override { m_fullScreen = fullScreen; }
    void setWindowPosition(const Vector3& position) override {
        // The cast cuts off the fraction, so 10.9 is logged as 10. m_position is not changed, and
        // getWindowPosition goes on answering what it held before.
        m_log.push_back("setWindowPosition " + std::to_string(static_cast<int>(position.x)) + "," +
                        std::to_string(static_cast<int>(position.y)));
    }
    void setWindowSize(const Vector3& size) override {
        // Only logged, for example as "setWindowSize 800x600"; the viewport fields keep their
        // values.
        m_log.push_back("setWindowSize " + std::to_string(static_cast<int>(size.x)) + "x" +
                        std::to_string(static_cast<int>(size.y)));
    }

    // Names handlers by the labels the test gave them.
    std::vector<std::pair<const void*, std::string>> m_names;
    // Compares bare addresses, and the first match wins. An object with several handler bases can
    // have a different address for each, so its label must be stored under the same base pointer
    // that is passed to the add or remove call.
    std::string name(const void* handler) const {
        for (const auto& entry : m_names) {
            if (entry.first == handler) {
                return entry.second;
            }
        }
        return "?";
    }

    // Declared before m_sound, so the log is built before the player that refers to it and
    // destroyed after it.
    std::vector<std::string> m_log;
    LoggingSoundPlayer m_sound;
    std::vector<DrawHandler*> m_draw;
    std::vector<InputHandler*> m_input;
    std::vector<UpdateHandler*> m_update;
    bool m_fullScreen = false;
    Vector3 m_position;
    float m_viewportWidth = 800.0f;
    float m_viewportHeight = 600.0f;
};

} // namespace records_test
