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
// keeping the swap's pacing for screens that redraw everything. A frame of several boxes clears
// and draws each box in turn, the queue cut to it, and copies each box; boxes may overlap.
// Where the driver cannot copy a box but draws into a framebuffer that keeps its picture across
// a swap (keepsPictureAcrossSwap), a region frame is drawn in its boxes the same way and shown
// by one swap of the whole window: only what asked for a redraw is drawn, whichever way frames
// reach the window.
//
// How a kept picture is made and shown. The picture's texture is exactly the pixels of the clip
// box it was captured under. capturePicture queues a mark; when present() reaches it, the parts
// of the picture that are invalid are copied from the back buffer with glCopyTexSubImage2D (in a
// region frame only what lies inside the box being drawn). drawPicture queues one quad on exactly
// those pixels, sampled at the nearest texel, so a frame that shows the picture has the very
// pixels of the frame that captured it. A new mode or window size makes every picture invalid.

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "graphics/DrawCommand.h"
#include "graphics/DrawQueue.h"
#include "graphics/FrameCaptures.h"
#include "graphics/Graphics.h"
#include "graphics/KeptPictures.h"
#include "graphics/PixelBox.h"
#include "graphics/RenderDriver.h"
#include "graphics/RendererMemory.h"
#include "graphics/VideoMode.h"
#include "graphics/WindowPixels.h"

class GLFont;
class GLImage;
class VideoHost;

// The one renderer: SDL 1.2 and OpenGL's fixed-function pipeline behind a RenderDriver. Keeps
// the Graphics interface, the matrix stack and the frame's region boxes, and hands its other jobs
// to rooms of their own: the video mode and its retries (VideoMode), the draw queue (DrawQueue),
// the kept pictures (KeptPictures) and the frame captures (FrameCaptures). It lists (without
// owning) the fonts and images it created, which unregister themselves when destroyed, so it must
// outlive them.
//
// The letterbox: the largest 4:3 area centred in the window; scale = logical units per window
// pixel. The queue groups commands by exact depth (-0.0 and 0.0 together, NaN dropped) and
// renders the groups in ascending depth, submission order within a group, one glBegin/glEnd per
// run of equal texture, matrix and clip.
class GLGraphics : public Graphics {
public:
    // Sets the first video mode at once: full screen, or a window of the logical size.
    // driver and host are not owned; a null driver means a real one owned by the renderer, of
    // the kind RendererChoice picks, a null host means no window-system help (SDL's desktop
    // size for full screen).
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

    void drawImage(Image* image, const Vector3& anchor, int flip, const Color& colour) override;
    void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                         const Color& colour) override;
    void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                        int flip) override;
    void drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                            const Rect& source, int flip, const Color& colour) override;
    void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                       const Color& colour) override;
    void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                             const Rect& source, int flip, const Color& colour) override;
    void drawSpriteFrame(Sprite* sprite, int frame, const Vector3& anchor, int flip,
                         const Color& colour) override;
    void drawSpriteFrameScaled(Sprite* sprite, int frame, const Vector3& anchor,
                               const Vector3& size, int flip, const Color& colour) override;
    // A line that the matrix only moves lands on the whole window pixel nearest its place, so
    // that its texels meet the pixels one to one.
    void drawText(String text, Font* font, const Color& colour, const Vector3& anchor) override;
    void drawTextCentered(String text, Font* font, const Color& colour,
                          const Vector3& anchor) override;
    void fillRect(const Color& colour, const Vector3& anchor, const Vector3& size) override;
    void drawLine(const Vector3& direction, const Vector3& anchor, const Color& colour,
                  float width) override;

    void setClipRect(const Rect& rect) override;
    void setClipRectTransformed(const Rect& rect) override;
    void clearClipRect() override;

    Image* createImage(const void* pixels, int byteCount, int width, int height,
                       int pitch) override;
    int getLargestImageSide() const override { return m_largestTexture.load(); }
    Font* getFont(const String& name, int size) override;

    void clear() override;
    bool clearRegion(const Rect& logicalRect) override;
    // Frames that reached the window (a region frame without boxes shows
    // nothing and is not counted), and the window pixels the last one showed
    // (the box around all of its boxes); for benchmarks.
    uint64_t getShownFrameCount() const { return m_shownFrames; }
    const PixelBox& getLastShownBox() const { return m_lastShown; }
    bool clearRegions(const RegionList& regions) override;
    void present() override;

    int32_t createPicture() override;
    void deletePicture(int32_t picture) override;
    bool hasPictures() const override;
    bool drawPicture(int32_t picture) override;
    void capturePicture(int32_t picture) override;
    void invalidatePicture(int32_t picture, const Rect& logicalRect) override;
    void invalidatePictures() override;
    // The picture's texture (0 before its first capture); for tests.
    uint32_t getPictureTexture(int32_t picture) const;

    int getLogicalWidth() const override { return m_logicalWidth; }
    int getLogicalHeight() const override { return m_logicalHeight; }

    // Called by the destructors of fonts and images.
    void removeFont(GLFont* font);
    void removeImage(GLImage* image);
    // An image let its decoded pixels go (main thread). Once a load's worth has gone, the frame
    // after hands the free pages back to the system: the decoders' heap would otherwise stay as
    // large as the largest load, resident though unused.
    void noteReleasedPixels(size_t bytes) { m_releasedBytes += bytes; }

    // Deletes a texture at the next clear() (or mode change), when no queued command can still
    // name it.
    void deleteTextureAfterFrame(uint32_t texture) { m_retiredTextures.push_back(texture); }

    RenderDriver* getDriver() const { return m_driver; }
    // What the last successful set-mode made: full screen or not, and the window in pixels.
    bool isFullScreen() const { return m_video.isFullScreen(); }
    int getWindowWidth() const { return m_video.getWindowWidth(); }
    int getWindowHeight() const { return m_video.getWindowHeight(); }
    // True between the first successful set-mode and destruction: GL calls are allowed.
    bool hasContext() const { return m_video.hasContext(); }
    // GL's viewport: the letterboxed area as whole window pixels, y up from the bottom.
    PixelBox getViewportBox() const;
    // True once the back buffer holds the picture the window shows, so that a region frame may
    // copy only its box; false after a swap or a mode change.
    bool backBufferHoldsPicture() const { return m_backHoldsPicture; }

    // The next present() reads the whole window back, just before the swap.
    void captureNextFrame() { m_captures.requestWindow(); }
    // The last captured frame as RGBA rows, top row first, 4 * width bytes apart; false when
    // none was captured since the last call.
    bool takeCapturedFrame(std::vector<uint8_t>& rgba, int& width, int& height);

    // Inspection, for tests and tools.
    const float* getCurrentMatrix() const { return m_matrix; }
    const float* getClipRect() const { return m_clip; }
    // Every queued command in the order present() draws them, picture captures included.
    std::vector<DrawCommand> getQueuedCommands() const;
    // Whether the last frame presented was drawn and shown in boxes cut from the window, and how
    // many pixels those covered.
    bool wasLastFrameCut() const { return m_lastFrameCut; }
    long getLastFramePixels() const { return m_lastFramePixels; }
    int getMatrixDepth() const { return static_cast<int>(m_matrixStack.size()); }
    int getLiveImageCount();
    int getLiveFontCount() const { return static_cast<int>(m_fonts.size()); }

    // Where the renderer's memory goes (RendererMemory).
    using MemoryUse = RendererMemory;
    MemoryUse getMemoryUse();

protected:
    // Files one command under its depth. A renderer that only watches what is drawn (the frame
    // sketch) takes the commands here instead.
    virtual void queue(const DrawCommand& command);
    // One line of text at the anchor, as a text quad.
    virtual void drawTextLine(const String& line, Font* font, const Color& colour,
                              const Vector3& anchor);

private:
    // Where logical units land in the window at the current mode.
    WindowPixels windowPixels() const;
    void setGLState();
    void computeLetterbox(int width, int height);
    void queueQuad(uint32_t texture, const float* texRect, const Vector3& anchor,
                   const Vector3& size, const Color& colour);
    void drawTextLines(const String& text, Font* font, const Color& colour, const Vector3& anchor,
                       bool centered);
    void deleteRetiredTextures();
    // Adds a box to the frame's boxes, unless one holds it already.
    void addRegionBox(PixelBox box);
    // Draws the queue once for each of the frame's boxes, or once over the whole window when
    // the frame is not cut; returns whether the scissor is left on.
    bool drawQueue(int windowWidth, int windowHeight);
    // Hands the free heap back after a load's pixels were let go.
    void trimHeap();
    // After a frame was drawn: its figures, then the copy or swap that shows it.
    void showFrame();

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
    DrawQueue m_queue;
    KeptPictures m_pictures;
    FrameCaptures m_captures;

    std::vector<std::array<float, 16>> m_matrixStack;
    std::unique_ptr<RenderDriver> m_ownedDriver;
    // The driver that takes over should the chosen one's first mode fail; null once a mode is
    // set, or when the choice was forced or given.
    std::unique_ptr<RenderDriver> m_otherDriver;
    RenderDriver* m_driver;
    VideoHost* m_host;
    VideoMode m_video;
    // Set by clearRegion until the frame is presented: present() copies only the region boxes,
    // and while m_cutToRegion every draw is cut to them (not when the box is the whole window).
    bool m_regionFrame = false;
    bool m_cutToRegion = false;
    PixelBox m_regionBoxes[RegionList::kCapacity];
    int m_regionBoxCount = 0;
    bool m_lastFrameCut = false;
    // Whether the depth test is on in GL.
    bool m_depthTestOn = false;
    long m_lastFramePixels = 0;
    size_t m_releasedBytes = 0;
    // m_releasedBytes as the last frame was shown.
    size_t m_releasedBeforeFrame = 0;
    // Read by createImage on the loader thread.
    std::atomic<bool> m_anySizeTextures{false};
    // The driver's largest texture side (0: not known); a padded side is a power of two, and so
    // is every GL's largest, so an image fits when its own sides do. Read on the loader thread.
    std::atomic<int> m_largestTexture{0};
    uint64_t m_shownFrames = 0;
    PixelBox m_lastShown;
    bool m_backHoldsPicture = false;
};
