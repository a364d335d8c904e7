#pragma once

// An SDLApplication over fakes: a clock that moves only when told, a
// scripted event queue, a recording platform and (unless the test brings its
// own renderer) a RecordingGraphics. Handlers that write what they see into a
// shared log make the order of dispatch visible.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "app/UpdateHandler.h"
#include "shell/SDLApplication.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/ScriptedEventSource.h"

using Log = std::vector<std::string>;

struct AppHarness {
    explicit AppHarness(bool fullScreen = false,
                        SDLApplication::GraphicsFactory factory = nullptr) {
        SDLApplication::Seams seams;
        seams.clock = &clock;
        seams.events = &events;
        seams.platform = &platform;
        if (factory) {
            seams.graphics = factory;
        } else {
            seams.graphics = [this](VideoHost*, const String&, int w, int h, bool full) {
                graphics = new RecordingGraphics(w, h);
                graphics->setVideoMode(full ? -1 : w, full ? -1 : h);
                return graphics;
            };
        }
        app.reset(new SDLApplication(0, nullptr, "Bloopland", 800, 600, fullScreen, seams));
        if (graphics != nullptr) {
            graphics->clearCalls();
        }
        platform.clearCalls();
    }

    void iterate(int times = 1) {
        for (int i = 0; i < times; ++i) {
            app->runIteration();
        }
    }

    FakeClock clock;
    ScriptedEventSource events;
    FakePlatform platform;
    RecordingGraphics* graphics = nullptr; // owned by the application
    std::unique_ptr<SDLApplication> app;
};

// Writes every input event into the log under its name; consumes what it is
// told to. A hook may run on key-down or on a button's press, to act from
// inside the dispatch.
class LoggingInput : public InputHandler {
public:
    LoggingInput(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    bool consumeKeyDown = false;
    bool consumeKeyUp = false;
    bool consumeMouse = false;
    std::function<void(Application*)> onKeyDown;
    std::function<void(Application*)> onPress;
    bool* destroyed = nullptr;

    ~LoggingInput() override {
        if (destroyed != nullptr) {
            *destroyed = true;
        }
    }

    bool keyDown(Application* app, int key, char unicode, int modifiers) override {
        m_log.push_back(m_name + " down " + std::to_string(key) + " " +
                        std::to_string(static_cast<int>(unicode)) + " " +
                        std::to_string(modifiers));
        if (onKeyDown) {
            onKeyDown(app);
        }
        return consumeKeyDown;
    }
    bool keyUp(Application*, int key, char, int) override {
        m_log.push_back(m_name + " up " + std::to_string(key));
        return consumeKeyUp;
    }
    bool mouseDown(Application* app, int mask, int modifiers) override {
        m_log.push_back(m_name + " press " + std::to_string(mask) + " " +
                        std::to_string(modifiers));
        if (onPress) {
            onPress(app);
        }
        return consumeMouse;
    }
    bool mouseUp(Application*, int mask, int) override {
        m_log.push_back(m_name + " release " + std::to_string(mask));
        return consumeMouse;
    }
    bool mouseMove(Application*, int x, int y, int dx, int dy) override {
        m_log.push_back(m_name + " move " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(dx) + " " + std::to_string(dy));
        return consumeMouse;
    }
    void focusChanged(Application*, bool gained) override {
        m_log.push_back(m_name + (gained ? " focus in" : " focus out"));
    }

private:
    Log& m_log;
    std::string m_name;
};

// Draws nothing; logs its turn and returns whether it covers the picture.
class LoggingDraw : public DrawHandler {
public:
    LoggingDraw(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    bool covers = false;
    std::function<void(Application*)> onDraw;

    bool draw(Application* app, Graphics*) override {
        m_log.push_back(m_name + " draw");
        if (onDraw) {
            onDraw(app);
        }
        return covers;
    }

private:
    Log& m_log;
    std::string m_name;
};

// Logs each call with the elapsed time it was given.
class LoggingUpdate : public UpdateHandler {
public:
    LoggingUpdate(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}

    std::function<void(Application*)> onUpdate;

    void update(Application* app, uint32_t ms) override {
        m_log.push_back(m_name + " " + std::to_string(ms));
        if (onUpdate) {
            onUpdate(app);
        }
    }

private:
    Log& m_log;
    std::string m_name;
};

// A freshly made handler, owned by the returned RefPtr.
template <class T, class... Args> RefPtr<T> make(Args&&... args) {
    return RefPtr<T>::adopt(new T(std::forward<Args>(args)...));
}
