#pragma once

#include <pixman.h>

#include <cstdint>
#include <vector>

#include "graphics/PixelBox.h"

struct SoftTexture;

// Where and how the software driver draws: the window's pixels as a pixman image (borrowed), and
// the state OpenGL's fixed pipeline holds for a quad, which the renderer sets through the driver
// as it would for GL: the viewport and the y-down projection of the logical space, the modelview
// matrix, the scissor box and blending. Boxes come in GL's window pixels (y up from the bottom);
// pixman's rows run down from the top.
//
// A quad is drawn at once, as GL rasterises it: the pixels whose centres it covers (clipped to
// the viewport and the scissor), each sampled from the texture through the affine map the quad's
// corners and texture coordinates make (nearest or bilinear, as the texture asks; texels past
// the part the quad shows are never read), times the quad's colour, over what lies beneath
// (source alpha, one minus source alpha) or in its place with blending off. A quad whose z lies
// outside the projection's near and far planes is not drawn. There is no depth buffer: quads
// land in the order they come, which the renderer's queue makes the order of depth. Texels are
// premultiplied, so a filtered soft edge fades toward what shows through it, where GL, which
// filters straight colours, fades it toward the colour of the clear texels beside it: a scaled
// picture's rim may differ from GL's by some levels.
class PixmanCanvas {
public:
    PixmanCanvas() = default;
    ~PixmanCanvas();
    PixmanCanvas(const PixmanCanvas&) = delete;
    PixmanCanvas& operator=(const PixmanCanvas&) = delete;

    // The window's image and its size in pixels; null for none (nothing is drawn).
    void setWindow(pixman_image_t* window, int width, int height);
    void setViewport(const PixelBox& viewport);
    void setProjection(int logicalWidth, int logicalHeight);
    // 16 floats, column-major, as GL loads them.
    void setModelview(const float* matrix);
    void setScissor(const PixelBox& box);
    void enableScissor(bool on);
    void enableBlend(bool on) { m_blend = on; }
    // Components from 0 to 1.
    void setClearColour(float r, float g, float b, float a);

    // Fills the scissor's box (when it is on) or the whole window with the clear colour.
    void clear();
    // One quad as RenderDriver::quad gives it; texture null (or without pixels) for a flat one.
    void drawQuad(const float colour[4], const float texCoords[4], const float corners[4],
                  const SoftTexture* texture);

    // Copies the window's box into the copy target with the box's bottom-left corner at GL's
    // (textureX, textureY).
    void copyToTexture(SoftTexture& texture, int textureX, int textureY, const PixelBox& box);
    // The window's box as RGBA rows, bottom row first, 4 * width bytes apart.
    void read(const PixelBox& box, uint8_t* rgba);

private:
    struct Quad;

    void updateMapping();
    void applyClip();
    bool place(Quad& quad, const float texCoords[4], const float corners[4],
               const SoftTexture* texture) const;
    // The texels the placed quad samples and the map to them; inverse takes window pixels to
    // the quad's own space (two rows of an affine map).
    static bool mapTexels(Quad& quad, const float texCoords[4], const float corners[4],
                          const double inverse[6], const SoftTexture& texture);
    pixman_image_t* solid(const float colour[4], bool premultiply);
    void drawFlat(const Quad& quad, const float colour[4], pixman_op_t op);
    void drawTextured(const Quad& quad, const float colour[4], pixman_op_t op);
    bool sample(pixman_image_t* image, const Quad& quad);
    pixman_image_t* modulated(const Quad& quad, pixman_image_t* view, const float colour[4]);
    // Clips the window to the turned quad's spans; false when it covers no pixel centre.
    bool clipToSpans(const Quad& quad);
    // Whether every texel on the rim of the quad's view is transparent.
    static bool rimIsClear(const Quad& quad);
    // The bands of rows of the turned quad's box that hold it, into m_spans.
    void bands(const Quad& quad);

    pixman_image_t* m_window = nullptr;
    int m_width = 0;
    int m_height = 0;
    PixelBox m_viewport;
    int m_logicalWidth = 1;
    int m_logicalHeight = 1;
    float m_matrix[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    PixelBox m_scissor;
    bool m_scissorOn = false;
    bool m_blend = true;
    pixman_color_t m_clearColour = {0, 0, 0, 0};
    // Window pixels per logical unit, and where the logical origin lands (pixman's rows).
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_originX = 0.0;
    double m_originY = 0.0;
    // Where quads may land (pixman's rows, exclusive ends), and whether the window's clip region
    // says so yet.
    pixman_box32_t m_clip = {0, 0, 0, 0};
    bool m_clipApplied = false;
    // The last flat colour asked for, kept as its image while quads repeat it.
    pixman_image_t* m_solid = nullptr;
    float m_solidColour[4] = {-1, -1, -1, -1};
    bool m_solidPremultiplied = false;
    // Scratch pixels for a tinted texture part, and a turned quad's rows, kept between quads.
    std::vector<uint32_t> m_tint;
    std::vector<pixman_box32_t> m_spans;
};
