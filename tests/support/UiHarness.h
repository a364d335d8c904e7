#pragma once

// The widget tests' world: the real SDLApplication over a fake clock, a
// scripted event queue and a fake platform, with a renderer that records each
// drawing call with the quad it lands on, a font of 10 units per byte and a
// theme whose slots hold pictures of known sizes. Events are dispatched at
// once at the current clock value; advance() moves the clock and runs one
// loop iteration, so the real lists, hot keys and key translation run.

#include <memory>
#include <string>
#include <vector>

#include "assets/Theme.h"
#include "core/Color.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "shell/SDLApplication.h"
#include "tests/support/CountingApplication.h"
#include "tests/support/FakeClock.h"
#include "tests/support/FakeFont.h"
#include "tests/support/FakeImage.h"
#include "tests/support/FakePlatform.h"
#include "tests/support/PictureTheme.h"
#include "tests/support/RecordingGraphics.h"
#include "tests/support/ScriptedEventSource.h"
#include "ui/BWEventHandler.h"

// Puts in every slot the kit reads a picture of the size its layout assumes.
void giveKitPictures(PictureTheme& theme);

// One drawing call: where the drawn rectangle's top-left lands after the
// current transform, its size in local units, and what it was drawn with.
struct DrawCall {
    std::string op;
    Image* image = nullptr;
    float x = 0, y = 0, z = 0;
    float w = 0, h = 0;
    float rotation = 0;
    float scale = 1;
    int flip = 0;
    Color colour;
    std::string text;
    Rect source;
    Rect clip;
    bool clipped = false;
    // The depth the renderer files the quad under: the origin's z plus the anchor's.
    float depth = 0;
};

class UiGraphics : public RecordingGraphics {
public:
    UiGraphics(int w, int h);

    void pushMatrix() override;
    void popMatrix() override;
    void translate(const Vector3& offset) override;
    void rotate(float radians) override;
    void scale(const Vector3& factors) override;
    void loadIdentity() override;
    void drawImage(Image* image, const Vector3& anchor, int flip, const Color& c) override;
    void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                         const Color& c) override;
    void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                        int flip) override;
    void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                             const Rect& source, int flip, const Color& c) override;
    // Recorded as "part", at the size the source cuts from the image.
    void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                       const Color& c) override;
    void drawText(String text, Font* font, const Color& c, const Vector3& anchor) override;
    void fillRect(const Color& c, const Vector3& anchor, const Vector3& size) override;
    void setClipRectTransformed(const Rect& rect) override;
    void clearClipRect() override;
    Font* getFont(const String& name, int size) override;

    std::vector<DrawCall> drawn;
    // The calls that drew image.
    std::vector<DrawCall> of(const Image* image) const;
    std::vector<DrawCall> ofOp(const std::string& op) const;
    // The depth at the current origin, for tests that look at z.
    float currentX() const { return m_m.tx; }
    float currentY() const { return m_m.ty; }

private:
    struct M {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, tz = 0, rot = 0, s = 1;
    };
    void add(const std::string& op, Image* image, const Vector3& anchor, float w, float h, int flip,
             const Color& c);

    M m_m;
    std::vector<M> m_stack;
    Rect m_clip;
    bool m_clipped = false;
};

// Logs "enter", "leave", "down:1", "up:1", "click:1" and "change", prefixed
// with its name when it has one.
class EventLog : public BWEventHandler {
public:
    EventLog(std::vector<std::string>& log, std::string name = "")
        : m_log(log), m_name(std::move(name)) {}
    void onMouseEnter(Application*) override { put("enter"); }
    void onMouseLeave(Application*) override { put("leave"); }
    void onMouseDown(Application*, int mask) override { put("down:" + std::to_string(mask)); }
    void onMouseUp(Application*, int mask) override { put("up:" + std::to_string(mask)); }
    void onClick(Application*, int mask) override { put("click:" + std::to_string(mask)); }
    void onChange() override { put("change"); }

private:
    void put(const std::string& what) {
        m_log.push_back(m_name.empty() ? what : m_name + " " + what);
    }
    std::vector<std::string>& m_log;
    std::string m_name;
};

class UiApp {
public:
    UiApp();
    // With a renderer of the test's own in place of the recording one
    // (graphics() is then null).
    explicit UiApp(const SDLApplication::GraphicsFactory& factory);
    ~UiApp();

    SDLApplication* app() { return m_app.get(); }
    // What the application answers for getAssetManager (none by default);
    // not owned.
    void setAssetManager(AssetManager* assets) { m_app->standInAssetManager(assets); }
    UiGraphics* graphics() { return m_graphics; }
    PictureTheme* theme() { return m_theme; }
    FakePlatform& platform() { return m_platform; }
    FakeClock& clock() { return m_clock; }

    // Dispatched at once, at the current clock value.
    void move(int x, int y, int dx = 0, int dy = 0);
    void press(int button = 1);
    void release(int button = 1);
    // Down and up of wheel up (8) or wheel down (16).
    void wheel(int mask);
    void keyDown(int key, char unicode = 0, int modifiers = 0);
    void keyUp(int key, char unicode = 0, int modifiers = 0);
    void key(int key, char unicode = 0, int modifiers = 0);
    // Every event given, in one drain.
    void inOneDrain(const std::vector<SDL_Event>& events);
    // Moves the clock by ms, then runs one update pass (one loop iteration).
    void advance(uint32_t ms);

    // Redraw requests since the last reset, region requests included.
    int redraws() const { return m_app->redraws(); }
    // The rectangles of the region requests among them.
    const std::vector<Rect>& regions() const { return m_app->regions(); }
    void resetRedraws() { m_app->resetRequests(); }
    // What the application answers for its sound player (none at first); not owned.
    void setSoundPlayer(SoundPlayer* sound) { m_app->standInSoundPlayer(sound); }
    // Draws every draw handler as the loop would; returns the calls.
    const std::vector<DrawCall>& drawFrame();

private:
    void dispatch();

    FakeClock m_clock;
    ScriptedEventSource m_events;
    FakePlatform m_platform;
    UiGraphics* m_graphics = nullptr;
    PictureTheme* m_theme = nullptr;
    std::unique_ptr<CountingApplication> m_app;
};
