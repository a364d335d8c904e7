#include "tests/support/TestApplication.h"

#include "app/DrawHandler.h"
#include "app/FileSelectHandler.h"
#include "app/InputHandler.h"
#include "app/Preferences.h"
#include "app/UpdateHandler.h"
#include "assets/Theme.h"
#include "core/Precondition.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

TestApplication::TestApplication() : m_sound(new RecordingSoundPlayer) {
    char pattern[] = "/tmp/bloopland-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    bloopRequire(made != nullptr, "cannot make a temporary folder");
    m_folder = std::string(made) + "/";
    const char* old = std::getenv("XDG_DATA_HOME");
    m_hadDataHome = old != nullptr;
    if (old != nullptr) {
        m_oldDataHome = old;
    }
    setenv("XDG_DATA_HOME", made, 1);
    m_fakeTheme.reset(new FakeTheme);
    m_preferences.reset(new Preferences(this, String(m_folder.c_str())));
}

TestApplication::~TestApplication() {
    m_queued.clear();
    m_draw.clear();
    m_input.clear();
    // Handlers may remove themselves (or others) while they are released.
    const std::vector<UpdateEntry> updates = m_updates;
    m_updates.clear();
    for (const UpdateEntry& entry : updates) {
        entry.handler->detach();
    }
    m_fileHandler = nullptr;
    m_preferences.reset();
    m_theme = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    if (m_hadDataHome) {
        setenv("XDG_DATA_HOME", m_oldDataHome.c_str(), 1);
    } else {
        unsetenv("XDG_DATA_HOME");
    }
}

void TestApplication::step(uint32_t ms) {
    deliverInput();
    runUpdates();
    m_ticks += ms;
}

void TestApplication::run() {
    m_running = true;
    while (m_running) {
        step(16);
    }
}

void TestApplication::deliverInput() {
    const auto queued = m_queued;
    m_queued.clear();
    for (const auto& event : queued) {
        // Each event goes to a copy of the list, newest first, until one
        // handler consumes it.
        const std::vector<RefPtr<InputHandler>> handlers = m_input;
        for (const RefPtr<InputHandler>& handler : handlers) {
            if (event(this, handler.get())) {
                break;
            }
        }
    }
}

void TestApplication::runUpdates() {
    const uint32_t now = m_ticks;
    const std::vector<UpdateEntry> pass = m_updates;
    for (const UpdateEntry& entry : pass) {
        if (entry.handler->isAttached()) {
            entry.handler->update(this, now - entry.start);
        }
    }
}

void TestApplication::queueKeyDown(int key, char unicode, int modifiers) {
    m_queued.push_back([=](Application* app, InputHandler* handler) {
        return handler->keyDown(app, key, unicode, modifiers);
    });
}

void TestApplication::queueKeyUp(int key, char unicode, int modifiers) {
    m_queued.push_back([=](Application* app, InputHandler* handler) {
        return handler->keyUp(app, key, unicode, modifiers);
    });
}

void TestApplication::queueMouseDown(int buttonMask, int modifiers) {
    m_queued.push_back([=](Application* app, InputHandler* handler) {
        return handler->mouseDown(app, buttonMask, modifiers);
    });
}

void TestApplication::queueMouseUp(int buttonMask, int modifiers) {
    m_queued.push_back([=](Application* app, InputHandler* handler) {
        return handler->mouseUp(app, buttonMask, modifiers);
    });
}

void TestApplication::queueMouseMove(int x, int y, int dx, int dy) {
    m_queued.push_back([=](Application* app, InputHandler* handler) {
        return handler->mouseMove(app, x, y, dx, dy);
    });
}

void TestApplication::addDrawHandler(DrawHandler* handler) {
    bloopRequire(handler != nullptr, "null draw handler");
    m_draw.insert(m_draw.begin(), RefPtr<DrawHandler>(handler));
}

void TestApplication::removeDrawHandler(DrawHandler* handler) {
    const auto found =
        std::find_if(m_draw.begin(), m_draw.end(),
                     [handler](const RefPtr<DrawHandler>& held) { return held.get() == handler; });
    if (found != m_draw.end()) {
        m_draw.erase(found);
    }
}

void TestApplication::addInputHandler(InputHandler* handler) {
    bloopRequire(handler != nullptr, "null input handler");
    m_input.insert(m_input.begin(), RefPtr<InputHandler>(handler));
}

void TestApplication::removeInputHandler(InputHandler* handler) {
    const auto found =
        std::find_if(m_input.begin(), m_input.end(),
                     [handler](const RefPtr<InputHandler>& held) { return held.get() == handler; });
    if (found != m_input.end()) {
        m_input.erase(found);
    }
}

void TestApplication::addUpdateHandler(UpdateHandler* handler) {
    bloopRequire(handler != nullptr, "null update handler");
    handler->attach();
    m_updates.push_back(UpdateEntry{RefPtr<UpdateHandler>(handler), m_ticks});
}

void TestApplication::removeUpdateHandler(UpdateHandler* handler) {
    // The entries leave the list before any is released, so that a handler
    // destroyed here cannot see a half-edited list.
    std::vector<UpdateEntry> removed;
    for (auto it = m_updates.begin(); it != m_updates.end();) {
        if (it->handler.get() == handler) {
            handler->detach();
            removed.push_back(*it);
            it = m_updates.erase(it);
        } else {
            ++it;
        }
    }
}

SoundPlayer* TestApplication::getSoundPlayer() {
    return m_sound.get();
}

Theme* TestApplication::getTheme() {
    return m_theme.get();
}

void TestApplication::setTheme(Theme* theme) {
    bloopRequire(theme != nullptr, "null theme");
    m_theme = theme;
}

String TestApplication::getExtension(const String& path) {
    const int32_t dot = path.lastIndexOf('.');
    if (dot < 0) {
        return String();
    }
    return path.substring(static_cast<uint32_t>(dot) + 1);
}

void TestApplication::showOpenDialog(const String&, const String&, FileSelectHandler* handler) {
    bloopRequire(m_fileHandler.isNull(), "a second file dialog while one is open");
    m_fileHandler = handler;
}

void TestApplication::showSaveDialog(const String&, const String&, FileSelectHandler* handler) {
    bloopRequire(m_fileHandler.isNull(), "a second file dialog while one is open");
    m_fileHandler = handler;
}

void TestApplication::setPreferences(Preferences* preferences) {
    m_preferences.reset(preferences);
}

void TestApplication::getViewportSize(float& width, float& height) {
    width = 800.0f;
    height = 600.0f;
}
