#pragma once

#include <cstdint>

#include "core/Color.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "graphics/Rect.h"
#include "graphics/RegionList.h"

class Font;
class Image;
class Sprite;

// The renderer as every screen sees it. All drawing happens in one logical space (800 x 600
// units in this game, origin top left, y down) which the renderer letterboxes at 4:3 into the
// window. Drawing is deferred: each draw call files one quad under its depth (the z of its
// anchor after the current matrix; larger z lies in front, only -1..1 is visible), and
// present() renders them in ascending depth between clear() and the buffer swap.
//
// Anchors: the point of the drawn rectangle that lands on the current origin, so a quad of size
// (w, h) with anchor (ax, ay) covers local x -ax .. w - ax and y -ay .. h - ay. Of a size or an
// area only x (width) and y (height) are used. Flip codes: 0 none, 1 mirrored left-right,
// 2 mirrored top-bottom, 3 both; any other value gives all-zero texture coordinates. Colours
// tint what they draw. Angles are radians.
//
// Everything except createImage runs on the main thread; createImage is also called by the
// image loaders on the asset loader thread and touches no GL state there.
class Graphics {
public:
    virtual ~Graphics() = default;

    // (-1, -1) means full screen; any other size is a resizable window of that many pixels.
    virtual void setVideoMode(int width, int height) = 0;
    // The letterboxed drawing area in window pixels.
    virtual void getViewportSize(float& width, float& height) const = 0;
    // Top-left corner of the letterboxed area in window pixels, z = 0.
    virtual const Vector3& getViewportOffset() const = 0;
    // Logical units per window pixel (1 at 800 x 600, 0.625 at 1280 x 960).
    virtual float getScale() const = 0;

    virtual void pushMatrix() = 0;
    virtual void popMatrix() = 0;
    virtual void translate(const Vector3& offset) = 0;
    // Rotates about the z axis.
    virtual void rotate(float radians) = 0;
    virtual void scale(const Vector3& factors) = 0;
    virtual void loadIdentity() = 0;

    // The whole image at its pixel size, one logical unit per pixel.
    virtual void drawImage(Image* image, const Vector3& anchor, int flip, const Color& colour) = 0;
    virtual void drawImageScaled(Image* image, const Vector3& anchor, const Vector3& size, int flip,
                                 const Color& colour) = 0;
    // Repeats the image at its pixel size over the area from its top-left corner, opaque white;
    // the last column and row are cut to what remains.
    virtual void drawImageTiled(Image* image, const Vector3& anchor, const Vector3& area,
                                int flip) = 0;
    virtual void drawImageTiledPart(Image* image, const Vector3& anchor, const Vector3& area,
                                    const Rect& source, int flip, const Color& colour) = 0;
    // source is in the image's normalised coordinates; drawn at its natural size.
    virtual void drawImagePart(Image* image, const Vector3& anchor, const Rect& source, int flip,
                               const Color& colour) = 0;
    virtual void drawImagePartScaled(Image* image, const Vector3& anchor, const Vector3& size,
                                     const Rect& source, int flip, const Color& colour) = 0;
    // A frame outside 0 .. frameCount - 1 ends the program.
    virtual void drawSpriteFrame(Sprite* sprite, int frame, const Vector3& anchor, int flip,
                                 const Color& colour) = 0;
    virtual void drawSpriteFrameScaled(Sprite* sprite, int frame, const Vector3& anchor,
                                       const Vector3& size, int flip, const Color& colour) = 0;
    // One quad per line; each newline moves the next line down by the line's height + 3 units.
    virtual void drawText(String text, Font* font, const Color& colour, const Vector3& anchor) = 0;
    // As drawText, with every line centred on the origin's x.
    virtual void drawTextCentered(String text, Font* font, const Color& colour,
                                  const Vector3& anchor) = 0;
    virtual void fillRect(const Color& colour, const Vector3& anchor, const Vector3& size) = 0;
    // A filled bar from -anchor along direction, width units thick, reaching width / 2 past
    // both ends. A zero direction draws nothing.
    virtual void drawLine(const Vector3& direction, const Vector3& anchor, const Color& colour,
                          float width) = 0;

    // In logical units; applies to every draw made until the next clip call.
    virtual void setClipRect(const Rect& rect) = 0;
    // As setClipRect, with the corners first taken through the current matrix.
    virtual void setClipRectTransformed(const Rect& rect) = 0;
    virtual void clearClipRect() = 0;

    // pixels: 32-bit BGRA (the little-endian word 0xAARRGGBB), rows pitch bytes apart, top row
    // first. Returns a new image with its creation reference; its texture is made later on the
    // main thread by Asset::finishLoad. Safe on the loader thread.
    virtual Image* createImage(const void* pixels, int byteCount, int width, int height,
                               int pitch) = 0;
    // The widest and tallest image whose texture the renderer can make, in pixels; 0 when it
    // cannot say. Safe on the loader thread.
    virtual int getLargestImageSide() const { return 0; }
    // A font from the resource folder, shared by name and size; returns a new reference.
    virtual Font* getFont(const String& name, int size) = 0;

    // Clears the whole window (the bars too) and empties the queue.
    virtual void clear() = 0;
    // In place of clear(): begins a frame that repaints and shows only the window pixels under
    // logicalRect (logical units, rounded outward to whole pixels); every draw of the frame is
    // cut to them. False, with nothing done, when this renderer cannot show part of a window;
    // the caller then draws a whole frame after clear(). The renderer may widen the frame to the
    // whole window when it cannot trust what lies outside the rectangle.
    virtual bool clearRegion(const Rect& /*logicalRect*/) { return false; }
    // As clearRegion, for every box of regions: the frame repaints and shows the pixels under
    // each (boxes that overlap once rounded to pixels are joined), and every draw is cut to them.
    // A renderer that can show only one box takes the box that holds them all.
    virtual bool clearRegions(const RegionList& regions) {
        return !regions.empty() && clearRegion(regions.bounds());
    }
    // Renders the queue and shows it (the whole window, or the region begun by clearRegion);
    // the queue stays until the next clear().
    virtual void present() = 0;

    // Kept pictures. A picture holds the window pixels under a clip rectangle as one frame had
    // drawn them at the point where it was captured, so that later frames can show them with one
    // quad instead of drawing again what made them. Ids are positive; a renderer that keeps no
    // picture answers 0, and draws none, so its callers always draw the content themselves.
    virtual int32_t createPicture() { return 0; }
    // picture: an id of this renderer or 0 (nothing happens).
    virtual void deletePicture(int32_t /*picture*/) {}
    virtual bool hasPictures() const { return false; }
    // Queues, at the current depth, one quad showing the picture over the pixels of the current
    // clip rectangle exactly as captured. False, with nothing queued, when the picture does not
    // hold every one of them as it must look now (never captured, another window size or clip,
    // a part invalidated and not captured since): the caller then draws the content itself and
    // captures it.
    virtual bool drawPicture(int32_t /*picture*/) { return false; }
    // Queued at the current depth, after what was queued at that depth before: when the frame's
    // drawing reaches it, the parts of the picture under the current clip rectangle that are not
    // what they must be are copied from what the frame has drawn up to there. A picture that is
    // invalid as a whole is taken only by a frame that repaints all of its pixels.
    virtual void capturePicture(int32_t /*picture*/) {}
    // What the picture holds under logicalRect (logical units) is no longer what it must show.
    virtual void invalidatePicture(int32_t /*picture*/, const Rect& /*logicalRect*/) {}
    // Every picture is invalid as a whole.
    virtual void invalidatePictures() {}

    virtual int getLogicalWidth() const = 0;
    virtual int getLogicalHeight() const = 0;
};
