#pragma once
// Stand-ins for the board picture's tests: pictures of known sizes, a theme
// that hands them out by slot, and a renderer that keeps the arguments of
// the drawing calls the layers make.

#include "assets/Theme.h"
#include "tests/support/FakeImage.h"
#include "tests/support/RecordingGraphics.h"

#include <map>
#include <string>
#include <vector>

class StubTheme : public Theme {
public:
    ~StubTheme() override {
        for (auto& entry : m_images) {
            entry.second->release();
        }
    }
    Image* setImage(int slot, int width, int height) {
        FakeImage* image = new FakeImage(width, height);
        Image*& held = m_images[slot];
        if (held != nullptr) {
            held->release();
        }
        held = image;
        return image;
    }
    Image* getImage(int slot) const override {
        const auto found = m_images.find(slot);
        return found != m_images.end() ? found->second : nullptr;
    }

private:
    std::map<int, Image*> m_images;
};

struct DrawCall {
    std::string name;
    Image* image = nullptr;
    Vector3 anchor;
    Vector3 size;
    Rect source;
    Color color;
    int flip = 0;
    // How many translates and scales came before it (to order calls).
    size_t index = 0;
};

class ArgGraphics : public RecordingGraphics {
public:
    void drawImage(Image* image, const Vector3& anchor, int flip, const Color& color) override {
        keep("drawImage", image, anchor, Vector3(), Rect(0, 0, 1, 1), color, flip);
    }
    void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                         const Color& color) override {
        keep("drawImageScaled", image, anchor, size, Rect(0, 0, 1, 1), color, flip);
    }
    void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                        int flip) override {
        keep("drawImageTiled", image, anchor, area, Rect(0, 0, 1, 1), Color(1, 1, 1, 1), flip);
    }
    void drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                            const Rect& source, int flip, const Color& color) override {
        keep("drawImageTiledPart", image, anchor, area, source, color, flip);
    }
    void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                       const Color& color) override {
        keep("drawImagePart", image, anchor, Vector3(), source, color, flip);
    }
    void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                             const Rect& source, int flip, const Color& color) override {
        keep("drawImagePartScaled", image, anchor, size, source, color, flip);
    }
    void fillRect(const Color& color, const Vector3& anchor, const Vector3& size) override {
        keep("fillRect", nullptr, anchor, size, Rect(), color, 0);
    }
    void drawLine(const Vector3& direction, const Vector3& anchor, const Color& color,
                  float width) override {
        keep("drawLine", nullptr, anchor, direction, Rect(0, 0, width, width), color, 0);
    }
    void setClipRect(const Rect& rect) override {
        RecordingGraphics::setClipRect(rect);
        m_clip = rect;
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
    const Rect& lastClip() const { return m_clip; }
    void forget() {
        m_draws.clear();
        clearCalls();
    }

private:
    void keep(const char* name, Image* image, const Vector3& anchor, const Vector3& size,
              const Rect& source, const Color& color, int flip) {
        DrawCall call;
        call.name = name;
        call.image = image;
        call.anchor = anchor;
        call.size = size;
        call.source = source;
        call.color = color;
        call.flip = flip;
        call.index = calls().size();
        m_draws.push_back(call);
    }

    std::vector<DrawCall> m_draws;
    Rect m_clip;
};
