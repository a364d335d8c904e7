#pragma once
// Stand-ins for the board picture's tests: a renderer that keeps the
// arguments of the drawing calls the layers make (their pictures come from a
// PictureTheme). And the game screen without a window:
// ScreenApplication (a detached asset manager, stand-in pictures, counted
// lists and mouse capture) and Screen, which prepares, enters, plays and
// leaves a GameplayState on it as the screen machine would.

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameParams.h"
#include "gameview/BoardView.h"
#include "gameview/GameplayState.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/FontGraphics.h"
#include "tests/support/PictureTheme.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/TestApplication.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct DrawCall {
    std::string name;
    Image* image = nullptr;
    Vector3 anchor;
    Vector3 size;
    Rect source;
    Color colour;
    int flip = 0;
    // How many translates and scales came before it (to order calls).
    size_t index = 0;
};

class ArgGraphics : public RecordingGraphics {
public:
    void drawImage(Image* image, const Vector3& anchor, int flip, const Color& colour) override {
        keep("drawImage", image, anchor, Vector3(), Rect(0, 0, 1, 1), colour, flip);
    }
    void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                         const Color& colour) override {
        keep("drawImageScaled", image, anchor, size, Rect(0, 0, 1, 1), colour, flip);
    }
    void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                        int flip) override {
        keep("drawImageTiled", image, anchor, area, Rect(0, 0, 1, 1), kWhite, flip);
    }
    void drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                            const Rect& source, int flip, const Color& colour) override {
        keep("drawImageTiledPart", image, anchor, area, source, colour, flip);
    }
    void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                       const Color& colour) override {
        keep("drawImagePart", image, anchor, Vector3(), source, colour, flip);
    }
    void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                             const Rect& source, int flip, const Color& colour) override {
        keep("drawImagePartScaled", image, anchor, size, source, colour, flip);
    }
    void fillRect(const Color& colour, const Vector3& anchor, const Vector3& size) override {
        keep("fillRect", nullptr, anchor, size, Rect(), colour, 0);
    }
    void drawLine(const Vector3& direction, const Vector3& anchor, const Color& colour,
                  float width) override {
        keep("drawLine", nullptr, anchor, direction, Rect(0, 0, width, width), colour, 0);
    }
    void setClipRect(const Rect& rect) override {
        RecordingGraphics::setClipRect(rect);
        m_clip = rect;
    }
    // Kept apart from the pictures, and written down by name as well.
    void drawText(String text, Font* font, const Color& colour, const Vector3& anchor) override {
        m_texts.push_back(TextCall{text.c_str(), colour, anchor});
        RecordingGraphics::drawText(text, font, colour, anchor);
    }

    std::vector<DrawCall> drawsNamed(const std::string& name) const {
        std::vector<DrawCall> found;
        for (const DrawCall& call : m_draws) {
            if (call.name == name) {
                found.push_back(call);
            }
        }
        return found;
    }
    std::vector<DrawCall> drawsOf(Image* image) const {
        std::vector<DrawCall> found;
        for (const DrawCall& call : m_draws) {
            if (call.image == image) {
                found.push_back(call);
            }
        }
        return found;
    }
    const std::vector<DrawCall>& draws() const { return m_draws; }
    struct TextCall {
        std::string text;
        Color colour;
        Vector3 anchor;
    };
    const std::vector<TextCall>& texts() const { return m_texts; }
    const Rect& lastClip() const { return m_clip; }
    void forget() {
        m_draws.clear();
        m_texts.clear();
        clearCalls();
    }

private:
    void keep(const char* name, Image* image, const Vector3& anchor, const Vector3& size,
              const Rect& source, const Color& colour, int flip) {
        DrawCall call;
        call.name = name;
        call.image = image;
        call.anchor = anchor;
        call.size = size;
        call.source = source;
        call.colour = colour;
        call.flip = flip;
        call.index = calls().size();
        m_draws.push_back(call);
    }

    std::vector<DrawCall> m_draws;
    std::vector<TextCall> m_texts;
    Rect m_clip;
};

// Ten units a character, 14 high.
class ScreenApplication : public TestApplication {
public:
    // Text and the message box need a font; the kept calls are not looked at.
    Graphics* getGraphics() override { return &m_graphics; }
    FontGraphics m_graphics;

    ScreenApplication() : m_manager(getResourcePath(""), AssetManager::Detached{}) {
        m_theme = new PictureTheme;
        m_theme->setImage(kImagePaused, 300, 200);
        // The message box: its frame and its buttons.
        for (int slot = kImageButtonEnd; slot <= kImageButtonMiddlePressed; ++slot) {
            m_theme->setImage(slot, 16, 24);
        }
        for (int slot = kImageDialogTopLeft; slot <= kImageDialogBottomRight; ++slot) {
            m_theme->setImage(slot, 16, 16);
        }
        setTheme(m_theme);
        m_theme->release();
    }
    AssetManager* getAssetManager() override { return &m_manager; }
    void captureMouse(bool capture) override { m_capture += capture ? 1 : -1; }
    void quit() override {
        ++m_quits;
        TestApplication::quit();
    }
    // Kept, not applied: the window stays as it is.
    void resetWindowSize() override { m_windowCalls.push_back("small"); }
    void resetMedWindowSize() override { m_windowCalls.push_back("medium"); }
    void resetLargeWindowSize() override { m_windowCalls.push_back("large"); }
    void setFullScreenWindowSize() override { m_windowCalls.push_back("full"); }
    std::vector<std::string> m_windowCalls;
    // Counted, never drawn: the piece sheets of a detached manager never load.
    void requestRedraw() override { ++m_redrawCount; }
    void requestChangedRedraw() override { ++m_redrawCount; }
    void addInputHandler(InputHandler* handler) override {
        ++m_inputs;
        TestApplication::addInputHandler(handler);
    }
    void removeInputHandler(InputHandler* handler) override {
        --m_inputs;
        TestApplication::removeInputHandler(handler);
    }
    void addDrawHandler(DrawHandler* handler) override {
        ++m_draws;
        TestApplication::addDrawHandler(handler);
    }
    void removeDrawHandler(DrawHandler* handler) override {
        --m_draws;
        TestApplication::removeDrawHandler(handler);
    }

    PictureTheme* m_theme;
    AssetManager m_manager;
    int m_capture = 0;
    int m_quits = 0;
    int m_redrawCount = 0;
    int m_inputs = 0;
    int m_draws = 0;
};

struct Screen {
    explicit Screen(int32_t difficulty = 2, int32_t players = 0) {
        params.difficulty = difficulty;
        params.players = players;
        params.seed = 12345;
        state.reset(new GameplayState(&app));
    }
    Preferences* prefs() { return app.getPreferences(); }
    // As the screen machine does: the screen's own group loads between the
    // two steps (here with stand-in sheets) and unloads after leave.
    void open() {
        prepareOnly();
        enterOnly();
    }
    void prepareOnly() { state->prepare(&app, &params); }
    void enterOnly() {
        AssetGroup* group = state->getAssetGroup();
        app.m_manager.loadGroupAsync(group, nullptr);
        for (size_t i = 0; i < group->size(); ++i) {
            const RefPtr<FakeImage> sheet = RefPtr<FakeImage>::adopt(new FakeImage(512, 512));
            app.m_manager.deliverAsset(group, sheet.get());
        }
        app.m_manager.finishGroup(group);
        state->enter(&app);
        // The stand-in theme has no sounds of its own.
        state->getGame()->setSoundLookup(app.getFakeTheme());
    }
    // The message box closes on the release of Return (its first button) or
    // Escape (its second).
    void dismissBox(int key) {
        app.queueKeyDown(key);
        app.queueKeyUp(key);
        app.step(16);
    }
    void close() {
        state->leave(&app);
        app.m_manager.unloadGroup(state->getAssetGroup());
    }
    // Through the fade-in: play starts.
    void play() {
        for (int i = 0; i < 40; ++i) {
            app.step(16);
        }
    }
    // The level's background picture as the loader hands it over, when a
    // load is waiting for it.
    void deliverBackground(Image* picture) {
        AssetGroup* group = state->getBackgroundGroup();
        if (group != nullptr && group->getState() == AssetGroup::kQueued) {
            if (group->size() > 0) {
                app.m_manager.deliverAsset(group, picture);
            }
            app.m_manager.finishGroup(group);
        }
    }
    // Steps of 16 ms until done() or ms have passed; done() then.
    template <class Done> bool stepUntil(Done done, uint32_t ms) {
        for (uint32_t t = 0; t < ms && !done(); t += 16) {
            app.step(16);
        }
        return done();
    }
    Game* game() { return state->getGame(); }
    bool aimerShown() { return state->getBoardView()->isLayerVisible(GameplayState::kAimerSlot); }

    ScreenApplication app;
    GameParams params;
    std::unique_ptr<GameplayState> state;
};
