/*
 * Lets UI tests run the application without a window and look at what it drew. UiGraphics keeps a
 * transform as the real renderer would, but each draw only appends a DrawCall with the resulting
 * position, size and clip. UiApp wires the fakes together and gives the theme pictures of fixed
 * sizes. Its input methods queue events and run one iteration to deliver them, advance() moves the
 * clock, and drawFrame() returns the calls of a fresh frame.
 */
#include "tests/support/UiHarness.h"

#include <cmath>

namespace {

// The picture sizes the kit's layout is checked against.
struct SlotSize {
    int slot, w, h;
};
constexpr SlotSize kSlotSizes[] = {
    {17, 20, 30},  {18, 20, 30},                             // cycler arrows
    {54, 20, 20},  {55, 20, 20},                             // check box
    {59, 90, 30},  {60, 90, 30},                             // tabs
    {62, 16, 16},  {63, 16, 16},                             // radio
    {69, 13, 13},  {70, 13, 1},  {71, 21, 21},               // scroll bar
    {96, 12, 30},  {97, 4, 30},  {98, 12, 30},  {99, 4, 30}, // buttons
    {100, 12, 30}, {101, 4, 30}, {102, 8, 24},  {103, 4, 24}, {104, 11, 9},
    {105, 11, 9},                                             // spinner
    {106, 11, 9},  {107, 11, 9}, {110, 14, 40}, {111, 4, 40}, // text box
    {125, 20, 34}, {126, 8, 34}, {127, 20, 34}, {128, 16, 8}, // dialog frame
    {129, 8, 8},   {130, 18, 8}, {131, 20, 12}, {132, 8, 12}, {133, 20, 12},
};

} // namespace

void giveKitPictures(PictureTheme& theme) {
    for (const SlotSize& s : kSlotSizes) {
        theme.setImage(s.slot, s.w, s.h);
    }
}

UiGraphics::UiGraphics(int w, int h) : RecordingGraphics(w, h) {
    setVideoMode(w, h);
}

void UiGraphics::pushMatrix() {
    m_stack.push_back(m_m);
}

void UiGraphics::popMatrix() {
    // A pop without a push is ignored and leaves the current transform as it is.
    if (!m_stack.empty()) {
        m_m = m_stack.back();
        m_stack.pop_back();
    }
}

// The offset passes through the current rotation and scale: after a scale by 2, a move by (10, 0)
// shifts tx by 20. The z offset is added as it is.
void UiGraphics::translate(const Vector3& o) {
    m_m.tx += m_m.a * o.x + m_m.c * o.y;
    m_m.ty += m_m.b * o.x + m_m.d * o.y;
    m_m.tz += o.z;
}

void UiGraphics::rotate(float radians) {
    const float cs = std::cos(radians);
    const float sn = std::sin(radians);
    // Each new column mixes both old ones, so the old values are needed until the end. From the
    // identity a quarter turn gives a=0, b=1, c=-1, d=0, and a following translate by (10, 0) then
    // moves ty by 10.
    const M old = m_m;
    m_m.a = old.a * cs + old.c * sn;
    m_m.b = old.b * cs + old.d * sn;
    m_m.c = -old.a * sn + old.c * cs;
    m_m.d = -old.b * sn + old.d * cs;
    m_m.rot += radians;
}

void UiGraphics::scale(const Vector3& f) {
    m_m.a *= f.x;
    m_m.b *= f.x;
    m_m.c *= f.y;
    m_m.d *= f.y;
    // Only the x factor is kept for DrawCall::scale: scaling by (2, 3) doubles s, while the 3
    // shows only in c and d.
    m_m.s *= f.x;
}

void UiGraphics::loadIdentity() {
    m_m = M();
}

void UiGraphics::add(const std::string& op, Image* image, const Vector3& anchor, float w, float h,
                     int flip, const Color& c) {
    DrawCall call;
    call.op = op;
    call.image = image;
    // The anchor is the point of the picture that lands on the current origin, so the recorded
    // corner is the origin less the transformed anchor. With the origin at (100, 50), a scale of 2
    // and an anchor of (8, 4), that is (84, 42). The size is recorded unscaled, with the scale
    // beside it.
    call.x = m_m.tx - (m_m.a * anchor.x + m_m.c * anchor.y);
    call.y = m_m.ty - (m_m.b * anchor.x + m_m.d * anchor.y);
    call.z = m_m.tz - anchor.z;
    call.w = w;
    call.h = h;
    call.rotation = m_m.rot;
    call.scale = m_m.s;
    call.flip = flip;
    call.colour = c;
    call.clip = m_clip;
    call.clipped = m_clipped;
    // Adds the anchor's z where call.z subtracts it: an origin z of 5 and an anchor z of 2 give
    // depth 7 and z 3.
    call.depth = m_m.tz + anchor.z;
    drawn.push_back(call);
}

void UiGraphics::drawImage(Image* image, const Vector3& anchor, int flip, const Color& c) {
    add("image", image, anchor, static_cast<float>(image->getWidth()),
        static_cast<float>(image->getHeight()), flip, c);
}

void UiGraphics::drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                                 const Color& c) {
    add("scaled", image, anchor, size.x, size.y, flip, c);
}

void UiGraphics::drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                                int flip) {
    // One call stands for the whole area, however many tiles would fill it.
    add("tiled", image, anchor, area.x, area.y, flip, kWhite);
}

void UiGraphics::drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                                     const Rect& source, int flip, const Color& c) {
    add("part", image, anchor, size.x, size.y, flip, c);
    // add() has just appended the call, so back() is this one.
    drawn.back().source = source;
}

void UiGraphics::drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                               const Color& c) {
    // The source is in fractions of the picture: x from 0.25 to 0.75 of one 64 wide records a
    // width of 32.
    add("part", image, anchor, static_cast<float>(image->getWidth()) * (source.x2 - source.x1),
        static_cast<float>(image->getHeight()) * (source.y2 - source.y1), flip, c);
    drawn.back().source = source;
}

void UiGraphics::drawText(String text, Font* font, const Color& c, const Vector3& anchor) {
    add("text", nullptr, anchor, static_cast<float>(font->getWidth(text)),
        static_cast<float>(font->getHeight(text)), 0, c);
    drawn.back().text = text.c_str();
}

void UiGraphics::fillRect(const Color& c, const Vector3& anchor, const Vector3& size) {
    add("fill", nullptr, anchor, size.x, size.y, 0, c);
}

void UiGraphics::setClipRectTransformed(const Rect& rect) {
    // The rect is moved by the origin only, not scaled or turned: at origin (100, 50), a rect from
    // (0, 0) to (10, 10) becomes (100, 50) to (110, 60).
    m_clip = Rect(m_m.tx + rect.x1, m_m.ty + rect.y1, m_m.tx + rect.x2, m_m.ty + rect.y2);
    m_clipped = true;
}

void UiGraphics::clearClipRect() {
    // m_clip keeps its old value, so a DrawCall's clip means something only when clipped is set.
    m_clipped = false;
}

Font* UiGraphics::getFont(const String&, int) {
    // Name and size are ignored; each call makes a new font, and no pointer to it is kept here.
    return new FakeFont();
}

std::vector<DrawCall> UiGraphics::of(const Image* image) const {
    std::vector<DrawCall> result;
    for (const DrawCall& call : drawn) {
        // Text and fills are recorded with a null image, so asking for null returns those.
        if (call.image == image) {
            result.push_back(call);
        }
    }
    return result;
}

std::vector<DrawCall> UiGraphics::ofOp(const std::string& op) const {
    std::vector<DrawCall> result;
    for (const DrawCall& call : drawn) {
        if (call.op == op) {
            result.push_back(call);
        }
    }
    return result;
}

UiApp::UiApp()
    : UiApp([this](VideoHost*, const String&, int w, int h, bool) {
          // Runs only after the constructor delegated to has initialised the members, so the
          // pointer stored here is not reset. drawFrame() depends on it.
          m_graphics = new UiGraphics(w, h);
          return m_graphics;
      }) {}

UiApp::UiApp(const SDLApplication::GraphicsFactory& factory) {
    SDLApplication::Seams seams;
    seams.clock = &m_clock;
    seams.events = &m_events;
    seams.platform = &m_platform;
    seams.graphics = factory;
    m_app.reset(new CountingApplication(seams));
    m_theme = new PictureTheme();
    giveKitPictures(*m_theme);
    m_app->setTheme(m_theme);
    m_theme->release();
    // The first iteration draws the empty start-up frame.
    m_app->runIteration();
    // Done after the start-up frame, so that a test counts only the requests that follow.
    resetRedraws();
}

UiApp::~UiApp() = default;

void UiApp::dispatch() {
    // Closes the drain behind what is queued, so the one iteration below takes all of it. Nothing
    // here moves the clock.
    m_events.endDrain();
    m_app->runIteration();
}

void UiApp::move(int x, int y, int dx, int dy) {
    m_events.push(ScriptedEventSource::motion(x, y, dx, dy));
    dispatch();
}

void UiApp::press(int button) {
    m_events.push(ScriptedEventSource::button(true, button));
    dispatch();
}

void UiApp::release(int button) {
    m_events.push(ScriptedEventSource::button(false, button));
    dispatch();
}

void UiApp::wheel(int mask) {
    const int button = mask == 8 ? 4 : 5;
    m_events.push(ScriptedEventSource::button(true, button));
    // SDL reports a wheel notch as a press and a release of button 4 or 5, so both go into the
    // same drain.
    m_events.push(ScriptedEventSource::button(false, button));
    dispatch();
}

void UiApp::keyDown(int key, char unicode, int modifiers) {
    m_events.push(ScriptedEventSource::keyDown(key, modifiers, static_cast<uint8_t>(unicode)));
    dispatch();
}

void UiApp::keyUp(int key, char unicode, int modifiers) {
    m_events.push(ScriptedEventSource::keyUp(key, modifiers, static_cast<uint8_t>(unicode)));
    dispatch();
}

void UiApp::key(int key, char unicode, int modifiers) {
    // Press and release come in separate iterations; inOneDrain() is the way to have them in one.
    keyDown(key, unicode, modifiers);
    keyUp(key, unicode, modifiers);
}

void UiApp::inOneDrain(const std::vector<SDL_Event>& events) {
    for (const SDL_Event& event : events) {
        m_events.push(event);
    }
    dispatch();
}

void UiApp::advance(uint32_t ms) {
    // The clock moves first, unlike in TestApplication::step(): from 100, advance(16) runs the
    // iteration at 116.
    m_clock.advance(ms);
    m_app->runIteration();
}

const std::vector<DrawCall>& UiApp::drawFrame() {
    m_graphics->drawn.clear();
    // Asked for so that a frame is drawn even when nothing changed; it counts as a redraw request
    // like any other.
    m_app->requestRedraw();
    m_app->runIteration();
    // This is the live list, not a copy: the next drawFrame() clears it, so copy it to compare two
    // frames.
    return m_graphics->drawn;
}
