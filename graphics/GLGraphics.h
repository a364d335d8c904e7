#pragma once

// How a video-mode change runs. The application calls setVideoMode(width, height), or (-1, -1)
// for full screen, on the main thread and never from inside its event poll; GLGraphics then:
//   0. asks its VideoHost to prepare (prepareVideoMode): the host reads the windowed position
//      and, for full screen, answers the size of the monitor holding the window;
//   1. while the old context is current, drops the font caches, and the image textures too if
//      SDL video is about to restart;
//   2. restarts SDL video only when switching between windowed and full screen (a windowed
//      resize keeps the window, the context and its textures);
//   3. computes the letterbox, then passes the new scale to every font;
//   4. sets the mode; when that fails it retries with an 800 x 600 window, and when that fails
//      too it shows the fatal alert with SDL's error and exits with status 1;
//   5. sets the GL state (after a windowed resize, clears and swaps once so that software GL
//      takes the new size), and uploads every image again after a restart;
//   6. tells the host (videoModeSet), which re-applies the title, the cursor and grab, the size
//      hints and the position or the full-screen state.
// No GL call is made before the first successful set-mode, nor between a restart and the next
// set-mode.
//
// How a region frame is shown. clearRegion() cuts the frame to the pixels under a rectangle and
// present() copies just those from the back buffer to the window (the driver's copySubBuffer),
// so the rest of the back buffer must still hold the picture the window shows. A copy leaves the
// back buffer alone, but after a swap its content is undefined (some drivers keep it, others
// hand back an older buffer or garbage), and a new mode or window starts it undefined too. So a
// region asked for while the back buffer cannot be trusted is widened to the whole window: the
// whole picture is drawn and shown by copying all of it, and from then on region frames copy
// only their box, until the next swap or mode change. Whole frames asked for as such still swap,
// keeping the swap's pacing for screens that redraw everything.

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/DrawCommand.h"
#include "graphics/Graphics.h"
#include "graphics/PixelBox.h"
#include "graphics/RenderDriver.h"

class GLFont;
class GLImage;
class VideoHost;

// The one renderer: SDL 1.2 and OpenGL's fixed-function pipeline behind a RenderDriver. Owns
// the window's context, the draw queue and the matrix stack; lists (without owning) the fonts
// and images it created, which unregister themselves when destroyed, so it must outlive them.
//
// The letterbox: the largest 4:3 area centred in the window; scale = logical units per window
// pixel. The queue groups commands by exact depth (-0.0 and 0.0 together, NaN dropped) and
// renders the groups in ascending depth, submission order within a group, one glBegin/glEnd per
// run of equal texture, matrix and clip.
class GLGraphics : public Graphics {
public:
    // Sets the first video mode at once: full screen, or a window of the logical size.
    // driver and host are not owned; a null driver means a real SdlGlDriver owned by the
    // renderer, a null host means no window-system help (SDL's desktop size for full screen).
    GLGraphics(const String& resourceDir, int logicalWidth, int logicalHeight, bool fullScreen,
               RenderDriver* driver = nullptr, VideoHost* host = nullptr);
    ~GLGraphics() override;

    GLGraphics(const GLGraphics&) = delete;
    GLGraphics& operator=(const GLGraphics&) = delete;

    void setVideoMode(int width, int height) override;
    void getViewportSize(float& width, float& height) const override;
    const Vector3& getViewportOffset() const override { return m_viewportOffset; }
    float getScale() const override { return m_scale; }

    void pushMatrix() override;
    void popMatrix() override;
    void translate(const Vector3& offset) override;
    void rotate(float radians) override;
    void scale(const Vector3& factors) override;
    void loadIdentity() override;

    void drawImage(Image* image, const Vector3& anchor, int flip, const Color& color) override;
    void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                         const Color& color) override;
    void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                        int flip) override;
    void drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                            const Rect& source, int flip, const Color& color) override;
    void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                       const Color& color) override;
    void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                             const Rect& source, int flip, const Color& color) override;
    void drawSpriteFrame(Sprite* sprite, int frame, const Vector3& anchor, int flip,
                         const Color& color) override;
    void drawSpriteFrameScaled(Sprite* sprite, int frame, const Vector3& anchor,
                               const Vector3& size, int flip, const Color& color) override;
    // A line that the matrix only moves lands on the whole window pixel nearest its place, so
    // that its texels meet the pixels one to one.
    void drawText(String text, Font* font, const Color& color, const Vector3& anchor) override;
    void drawTextCentered(String text, Font* font, const Color& color,
                          const Vector3& anchor) override;
    void fillRect(const Color& color, const Vector3& anchor, const Vector3& size) override;
    void drawLine(const Vector3& direction, const Vector3& anchor, const Color& color,
                  float width) override;

    void setClipRect(const Rect& rect) override;
    void setClipRectTransformed(const Rect& rect) override;
    void clearClipRect() override;

    Image* createImage(const void* pixels, int byteCount, int width, int height,
                       int pitch) override;
    Font* getFont(const String& name, int size) override;

    void clear() override;
    bool clearRegion(const Rect& logicalRect) override;
    // Frames that reached the window (a region frame whose box is empty
    // shows nothing and is not counted), and the window pixels the last one
    // showed; for benchmarks.
    uint64_t getShownFrameCount() const { return m_shownFrames; }
    const PixelBox& getLastShownBox() const { return m_lastShown; }
    void present() override;

    int getLogicalWidth() const override { return m_logicalWidth; }
    int getLogicalHeight() const override { return m_logicalHeight; }

    // Called by the destructors of fonts and images.
    void removeFont(GLFont* font);
    void removeImage(GLImage* image);

    // Deletes a texture at the next clear() (or mode change), when no queued command can still
    // name it.
    void deleteTextureAfterFrame(uint32_t texture) { m_retiredTextures.push_back(texture); }

    RenderDriver* getDriver() const { return m_driver; }
    // What the last successful set-mode made: full screen or not, and the window in pixels.
    bool isFullScreen() const { return m_fullScreen; }
    int getWindowWidth() const { return m_windowWidth; }
    int getWindowHeight() const { return m_windowHeight; }
    // True between the first successful set-mode and destruction: GL calls are allowed.
    bool hasContext() const { return m_hasContext; }
    // GL's viewport: the letterboxed area as whole window pixels, y up from the bottom.
    PixelBox getViewportBox() const;
    // True once the back buffer holds the picture the window shows, so that a region frame may
    // copy only its box; false after a swap or a mode change.
    bool backBufferHoldsPicture() const { return m_backHoldsPicture; }

    // The next present() reads the whole window back, just before the swap.
    void captureNextFrame() { m_captureRequested = true; }
    // The last captured frame as RGBA rows, top row first, 4 * width bytes apart; false when
    // none was captured since the last call.
    bool takeCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // Inspection, for tests and tools.
    const float* getCurrentMatrix() const { return m_matrix; }
    const float* getClipRect() const { return m_clip; }
    // Every queued command in the order present() draws them.
    std::vector<DrawCommand> getQueuedCommands() const;
    int getMatrixDepth() const { return static_cast<int>(m_matrixStack.size()); }
    int getLiveImageCount();
    int getLiveFontCount() const { return static_cast<int>(m_fonts.size()); }

private:
    bool trySetMode(int width, int height, bool fullScreen);
    void setGLState();
    void computeLetterbox(int width, int height);
    void queue(const DrawCommand& command);
    void queueQuad(uint32_t texture, const float* texRect, const Vector3& anchor,
                   const Vector3& size, const Color& color);
    void drawTextLines(const String& text, Font* font, const Color& color, const Vector3& anchor,
                       bool centered);
    void drawTextLine(const String& line, Font* font, const Color& color, const Vector3& anchor);
    void captureFrame();
    void deleteRetiredTextures();
    // The scissor box of a queued clip (window pixels, GL's y), before any region cut.
    PixelBox clipBox(const float* clip) const;
    void setScissorBox(const PixelBox& box);
    // Whether any pixel of the command's quad can fall inside m_regionBox.
    bool touchesRegion(const DrawCommand& command) const;

    int m_logicalWidth;
    int m_logicalHeight;
    float m_viewportWidth = 0.0f;
    float m_viewportHeight = 0.0f;
    float m_matrix[16];
    float m_clip[4] = {-1, -1, -1, -1};
    String m_resourceDir;
    Vector3 m_viewportOffset;
    float m_scale = 1.0f;
    std::vector<GLFont*> m_fonts;
    std::mutex m_imageLock;
    std::vector<GLImage*> m_images;
    std::vector<uint32_t> m_retiredTextures;
    std::map<float, std::vector<DrawCommand>> m_queue;

    std::vector<std::array<float, 16>> m_matrixStack;
    std::unique_ptr<RenderDriver> m_ownedDriver;
    RenderDriver* m_driver;
    VideoHost* m_host;
    bool m_videoStarted = false;
    bool m_hasContext = false;
    bool m_fullScreen = false;
    int m_windowWidth = 0;
    int m_windowHeight = 0;
    // Set by clearRegion until the frame is presented: present() copies only m_regionBox, and
    // while m_cutToRegion every draw is cut to it (not when the box is the whole window).
    bool m_regionFrame = false;
    bool m_cutToRegion = false;
    PixelBox m_regionBox;
    uint64_t m_shownFrames = 0;
    PixelBox m_lastShown;
    bool m_backHoldsPicture = false;
    bool m_captureRequested = false;
    bool m_hasCapture = false;
    std::vector<uint8_t> m_capture;
    int m_captureWidth = 0;
    int m_captureHeight = 0;
};
