#pragma once

// A Graphics that draws nothing and writes down the calls the main loop and
// the draw pass make: "clear", "region x1 y1 x2 y2" (when regions are
// accepted), "present", "push", "pop", "identity",
// "translate x y z", "scale x y z", "mode w h" (with -1 -1 for full screen).
// Numbers are printed with %g. The letterbox follows the last mode through
// the real renderer's Letterbox::fit, so scale and offset are right for mouse
// mapping. Images, fonts and the drawing calls record their name only.

#include <string>
#include <vector>

#include "graphics/Graphics.h"

class RecordingGraphics : public Graphics {
public:
    RecordingGraphics(int logicalWidth = 800, int logicalHeight = 600, int screenWidth = 1440,
                      int screenHeight = 900);

    void setVideoMode(int width, int height) override;
    void getViewportSize(float& width, float& height) const override;
    const Vector3& getViewportOffset() const override { return m_offset; }
    float getScale() const override { return m_scale; }

    void pushMatrix() override { record("push"); }
    void popMatrix() override { record("pop"); }
    void translate(const Vector3& offset) override;
    void rotate(float radians) override;
    void scale(const Vector3& factors) override;
    void loadIdentity() override { record("identity"); }

    void drawImage(Image*, const Vector3&, int, const Color&) override { record("drawImage"); }
    void drawImageScaled(Image*, const Vector3&, const Vector3&, int, const Color&) override {
        record("drawImageScaled");
    }
    void drawImageTiled(Image*, const Vector3&, const Vector3&, int) override {
        record("drawImageTiled");
    }
    void drawImageTiledPart(Image*, const Vector3&, const Vector3&, const Rect&, int,
                            const Color&) override {
        record("drawImageTiledPart");
    }
    void drawImagePart(Image*, const Vector3&, const Rect&, int, const Color&) override {
        record("drawImagePart");
    }
    void drawImagePartScaled(Image*, const Vector3&, const Vector3&, const Rect&, int,
                             const Color&) override {
        record("drawImagePartScaled");
    }
    void drawSpriteFrame(Sprite*, int, const Vector3&, int, const Color&) override {
        record("drawSpriteFrame");
    }
    void drawSpriteFrameScaled(Sprite*, int, const Vector3&, const Vector3&, int,
                               const Color&) override {
        record("drawSpriteFrameScaled");
    }
    void drawText(String text, Font*, const Color&, const Vector3&) override;
    void drawTextCentered(String text, Font*, const Color&, const Vector3&) override;
    void fillRect(const Color&, const Vector3&, const Vector3&) override { record("fillRect"); }
    void drawLine(const Vector3&, const Vector3&, const Color&, float) override {
        record("drawLine");
    }

    void setClipRect(const Rect&) override { record("clip"); }
    void setClipRectTransformed(const Rect&) override { record("clipTransformed"); }
    void clearClipRect() override { record("clearClip"); }

    // No images or fonts: both return null.
    Image* createImage(const void*, int, int, int, int) override { return nullptr; }
    Font* getFont(const String&, int) override { return nullptr; }

    void clear() override { record("clear"); }
    // Off by default: answers false and records nothing, as a renderer that cannot show part of
    // a window. After acceptRegions(true) it records "region x1 y1 x2 y2" and answers true.
    bool clearRegion(const Rect& logicalRect) override;
    void acceptRegions(bool accept) { m_acceptRegions = accept; }
    void present() override { record("present"); }

    int getLogicalWidth() const override { return m_logicalWidth; }
    int getLogicalHeight() const override { return m_logicalHeight; }

    const std::vector<std::string>& calls() const { return m_calls; }
    void clearCalls() { m_calls.clear(); }
    int count(const std::string& call) const;
    std::vector<std::string> callsStartingWith(const std::string& prefix) const;

private:
    void record(const std::string& call) { m_calls.push_back(call); }

    int m_logicalWidth;
    int m_logicalHeight;
    int m_screenWidth;
    int m_screenHeight;
    float m_scale = 1.0f;
    float m_viewportWidth;
    float m_viewportHeight;
    Vector3 m_offset;
    std::vector<std::string> m_calls;
    bool m_acceptRegions = false;
};
