#include "graphics/PixmanCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/PixmanTextures.h"

namespace {

// A turned quad whose edges stray from the window's rows and columns by less than this (in
// pixels, over its whole side) is drawn as the rectangle it is: a quarter turn's cosine is never
// quite 0 in floats.
constexpr double kStraight = 1e-3;
// How close the texel map must come to a whole-texel shift for the texture to be copied without
// filtering: pixman weighs bilinear samples in 128ths.
constexpr double kSameScale = 1e-6;
constexpr double kWholeTexel = 1.0 / 256.0;
// pixman's nearest sample takes the lower texel on an edge.
constexpr double kNearestEdge = 1.0 / 65536.0;
// Coordinates further out than this are cut before turning them into ints.
constexpr double kFar = 1e6;
// Rows a band of a turned quad's box holds: fewer cost a composite each, more take in more of
// the box around the quad.
constexpr int kBandRows = 12;

pixman_box32_t intersect(const pixman_box32_t& a, const pixman_box32_t& b) {
    pixman_box32_t box = {std::max(a.x1, b.x1), std::max(a.y1, b.y1), std::min(a.x2, b.x2),
                          std::min(a.y2, b.y2)};
    if (box.x2 < box.x1) {
        box.x2 = box.x1;
    }
    if (box.y2 < box.y1) {
        box.y2 = box.y1;
    }
    return box;
}

bool isEmpty(const pixman_box32_t& box) {
    return box.x2 <= box.x1 || box.y2 <= box.y1;
}

int toPixel(double value) {
    return static_cast<int>(std::max(-kFar, std::min(kFar, value)));
}

uint16_t channel(float value) {
    const float clamped = std::max(0.0f, std::min(1.0f, value));
    return static_cast<uint16_t>(std::lround(clamped * 255.0f) * 257);
}

pixman_color_t colourOf(float r, float g, float b, float a) {
    return pixman_color_t{channel(r), channel(g), channel(b), channel(a)};
}

bool isWhite(const float colour[4]) {
    return colour[0] >= 1.0f && colour[1] >= 1.0f && colour[2] >= 1.0f;
}

} // namespace

// Where one quad lands: its corners in the window (pixman's rows), the pixels it may touch, and
// for a textured one the texels it samples and the map from window pixels to them.
struct PixmanCanvas::Quad {
    double corner[4][2] = {};
    bool straight = false;
    pixman_box32_t box = {0, 0, 0, 0};
    const SoftTexture* texture = nullptr;
    // The texels sampled (the whole texture when the quad reaches past it).
    pixman_box32_t view = {0, 0, 0, 0};
    bool wholeTexture = false;
    // Window pixel to view texel, and, when it is a whole-texel shift, that shift.
    pixman_f_transform toView = {};
    bool shiftOnly = false;
    int shiftX = 0;
    int shiftY = 0;
    // A turned textured quad whose view has a clear rim: drawn over bands of its box, the
    // samples outside it reading nothing.
    bool banded = false;
};

PixmanCanvas::~PixmanCanvas() {
    if (m_solid != nullptr) {
        pixman_image_unref(m_solid);
    }
}

void PixmanCanvas::setWindow(pixman_image_t* window, int width, int height) {
    m_window = window;
    m_width = width;
    m_height = height;
    updateMapping();
}

void PixmanCanvas::setViewport(const PixelBox& viewport) {
    m_viewport = viewport;
    updateMapping();
}

void PixmanCanvas::setProjection(int logicalWidth, int logicalHeight) {
    m_logicalWidth = std::max(1, logicalWidth);
    m_logicalHeight = std::max(1, logicalHeight);
    updateMapping();
}

void PixmanCanvas::setModelview(const float* matrix) {
    std::memcpy(m_matrix, matrix, sizeof(m_matrix));
}

void PixmanCanvas::setScissor(const PixelBox& box) {
    m_scissor = box;
    updateMapping();
}

void PixmanCanvas::enableScissor(bool on) {
    if (m_scissorOn != on) {
        m_scissorOn = on;
        updateMapping();
    }
}

void PixmanCanvas::setClearColour(float r, float g, float b, float a) {
    m_clearColour = colourOf(r, g, b, a);
}

void PixmanCanvas::updateMapping() {
    // The projection maps the logical space onto the viewport with y down, and pixman's rows
    // run down too: the map is a scale and a shift.
    m_scaleX = static_cast<double>(m_viewport.width) / m_logicalWidth;
    m_scaleY = static_cast<double>(m_viewport.height) / m_logicalHeight;
    m_originX = m_viewport.x;
    m_originY = m_height - m_viewport.y - m_viewport.height;
    const auto rows = [this](const PixelBox& box) {
        return pixman_box32_t{box.x, m_height - box.y - box.height, box.x + box.width,
                              m_height - box.y};
    };
    m_clip = intersect(rows(m_viewport), pixman_box32_t{0, 0, m_width, m_height});
    if (m_scissorOn) {
        m_clip = intersect(m_clip, rows(m_scissor));
    }
    m_clipApplied = false;
}

void PixmanCanvas::applyClip() {
    if (m_clipApplied) {
        return;
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, &m_clip, 1);
    pixman_image_set_clip_region32(m_window, &region);
    pixman_region32_fini(&region);
    m_clipApplied = true;
}

void PixmanCanvas::clear() {
    if (m_window == nullptr) {
        return;
    }
    // A clear knows the scissor but not the viewport, so the window's clip is lifted for it.
    pixman_box32_t box = {0, 0, m_width, m_height};
    if (m_scissorOn) {
        box = intersect(box, pixman_box32_t{m_scissor.x, m_height - m_scissor.y - m_scissor.height,
                                            m_scissor.x + m_scissor.width, m_height - m_scissor.y});
    }
    pixman_image_set_clip_region32(m_window, nullptr);
    m_clipApplied = false;
    if (!isEmpty(box)) {
        pixman_image_fill_boxes(PIXMAN_OP_SRC, m_window, &m_clearColour, 1, &box);
    }
}

pixman_image_t* PixmanCanvas::solid(const float colour[4], bool premultiply) {
    if (m_solid != nullptr && premultiply == m_solidPremultiplied &&
        std::memcmp(colour, m_solidColour, sizeof(m_solidColour)) == 0) {
        return m_solid;
    }
    if (m_solid != nullptr) {
        pixman_image_unref(m_solid);
    }
    const float alpha = premultiply ? colour[3] : 1.0f;
    const pixman_color_t value =
        colourOf(colour[0] * alpha, colour[1] * alpha, colour[2] * alpha, colour[3]);
    m_solid = pixman_image_create_solid_fill(&value);
    std::memcpy(m_solidColour, colour, sizeof(m_solidColour));
    m_solidPremultiplied = premultiply;
    return m_solid;
}

void PixmanCanvas::drawQuad(const float colour[4], const float texCoords[4], const float corners[4],
                            const SoftTexture* texture) {
    if (m_window == nullptr || (colour[3] <= 0.0f && m_blend)) {
        return;
    }
    Quad quad;
    if (!place(quad, texCoords, corners, texture)) {
        return;
    }
    quad.banded = !quad.straight && quad.texture != nullptr && rimIsClear(quad);
    if (quad.straight || quad.banded) {
        applyClip();
    } else if (!clipToSpans(quad)) {
        return;
    }
    // A turned quad's pixels are only those its spans hold; blending off, they would all be
    // replaced, so it blends.
    const pixman_op_t op = m_blend || !quad.straight ? PIXMAN_OP_OVER : PIXMAN_OP_SRC;
    if (quad.texture != nullptr) {
        drawTextured(quad, colour, op);
    } else {
        drawFlat(quad, colour, op);
    }
}

bool PixmanCanvas::place(Quad& quad, const float texCoords[4], const float corners[4],
                         const SoftTexture* texture) const {
    const float* const m = m_matrix;
    if (m[14] < -1.0f || m[14] > 1.0f) {
        return false;
    }
    // Logical corners through the modelview and the projection into window pixels.
    const double a = m_scaleX * m[0], c = m_scaleX * m[4], e = m_scaleX * m[12] + m_originX;
    const double b = m_scaleY * m[1], d = m_scaleY * m[5], f = m_scaleY * m[13] + m_originY;
    const double x1 = corners[0], y1 = corners[1], x2 = corners[2], y2 = corners[3];
    const double det = a * d - b * c;
    if (x1 == x2 || y1 == y2 || std::fabs(det) < 1e-12) {
        return false;
    }
    const double local[4][2] = {{x1, y1}, {x1, y2}, {x2, y2}, {x2, y1}};
    double minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (int i = 0; i < 4; ++i) {
        quad.corner[i][0] = a * local[i][0] + c * local[i][1] + e;
        quad.corner[i][1] = b * local[i][0] + d * local[i][1] + f;
        minX = std::min(minX, quad.corner[i][0]);
        maxX = std::max(maxX, quad.corner[i][0]);
        minY = std::min(minY, quad.corner[i][1]);
        maxY = std::max(maxY, quad.corner[i][1]);
    }
    const double w = x2 - x1, h = y2 - y1;
    quad.straight = (std::fabs(b * w) < kStraight && std::fabs(c * h) < kStraight) ||
                    (std::fabs(a * w) < kStraight && std::fabs(d * h) < kStraight);
    // A straight quad covers the pixels whose centres it holds; a centre on its edge belongs
    // to it on the left and, GL's window rows running up, on the bottom. A turned one's spans
    // are worked out inside the box around it.
    if (quad.straight) {
        quad.box = {toPixel(std::ceil(minX - 0.5)), toPixel(std::floor(minY - 0.5)) + 1,
                    toPixel(std::ceil(maxX - 0.5)), toPixel(std::floor(maxY - 0.5)) + 1};
    } else {
        quad.box = {toPixel(std::floor(minX)), toPixel(std::floor(minY)), toPixel(std::ceil(maxX)),
                    toPixel(std::ceil(maxY))};
    }
    quad.box = intersect(quad.box, m_clip);
    if (isEmpty(quad.box)) {
        return false;
    }
    if (texture == nullptr || texture->image == nullptr) {
        return true;
    }
    // Window pixel to the quad's own space is the inverse of the map above.
    const double inverse[6] = {d / det,  -c / det, (c * f - d * e) / det,
                               -b / det, a / det,  (b * e - a * f) / det};
    return mapTexels(quad, texCoords, corners, inverse, *texture);
}

bool PixmanCanvas::mapTexels(Quad& quad, const float texCoords[4], const float corners[4],
                             const double inverse[6], const SoftTexture& texture) {
    quad.texture = &texture;
    // Texels along the quad: u from its left edge to its right, v from top to bottom.
    const double x1 = corners[0], y1 = corners[1], x2 = corners[2], y2 = corners[3];
    const double tw = texture.width, th = texture.height;
    const double u1 = texCoords[0] * tw, u2 = texCoords[2] * tw;
    double v1 = texCoords[1] * th, v2 = texCoords[3] * th;
    if (texture.rowsUp) {
        v1 = th - v1;
        v2 = th - v2;
    }
    const double du = (u2 - u1) / (x2 - x1), dv = (v2 - v1) / (y2 - y1);
    const double uX = du * inverse[0], uY = du * inverse[1];
    const double u0 = du * inverse[2] + u1 - du * x1;
    const double vX = dv * inverse[3], vY = dv * inverse[4];
    const double v0 = dv * inverse[5] + v1 - dv * y1;

    const bool linear = texture.filter == RenderDriver::Filter::Linear;
    const double reach = linear ? 0.5 : 0.0;
    const double uMin = std::min(u1, u2), uMax = std::max(u1, u2);
    const double vMin = std::min(v1, v2), vMax = std::max(v1, v2);
    const pixman_box32_t sampled = {
        toPixel(std::floor(uMin - reach)), toPixel(std::floor(vMin - reach)),
        toPixel(std::ceil(uMax + reach)), toPixel(std::ceil(vMax + reach))};
    const pixman_box32_t whole = {0, 0, texture.width, texture.height};
    quad.wholeTexture = uMin < -1e-3 || vMin < -1e-3 || uMax > tw + 1e-3 || vMax > th + 1e-3;
    quad.view = quad.wholeTexture ? whole : intersect(sampled, whole);
    if (texture.alphaOnly) {
        // An alpha texture's rows are bytes; its view must start on a word.
        quad.view.x1 &= ~3;
    }
    if (isEmpty(quad.view)) {
        return false;
    }
    const double tu = u0 - quad.view.x1, tv = v0 - quad.view.y1;
    quad.toView = pixman_f_transform{{{uX, uY, tu}, {vX, vY, tv}, {0.0, 0.0, 1.0}}};
    quad.shiftOnly = std::fabs(uX - 1.0) < kSameScale && std::fabs(vY - 1.0) < kSameScale &&
                     std::fabs(uY) < kSameScale && std::fabs(vX) < kSameScale;
    if (quad.shiftOnly && linear) {
        quad.shiftOnly = std::fabs(tu - std::round(tu)) < kWholeTexel &&
                         std::fabs(tv - std::round(tv)) < kWholeTexel;
        quad.shiftX = static_cast<int>(std::lround(tu));
        quad.shiftY = static_cast<int>(std::lround(tv));
    } else if (quad.shiftOnly) {
        quad.shiftX = static_cast<int>(std::floor(0.5 + tu - kNearestEdge));
        quad.shiftY = static_cast<int>(std::floor(0.5 + tv - kNearestEdge));
    }
    return true;
}

void PixmanCanvas::drawFlat(const Quad& quad, const float colour[4], pixman_op_t op) {
    pixman_image_t* const source = solid(colour, op == PIXMAN_OP_OVER);
    pixman_image_composite32(op, source, nullptr, m_window, 0, 0, 0, 0, quad.box.x1, quad.box.y1,
                             quad.box.x2 - quad.box.x1, quad.box.y2 - quad.box.y1);
}

bool PixmanCanvas::clipToSpans(const Quad& quad) {
    // Row by row, the pixels whose centres lie inside the turned quad (its edges taken half
    // open, so that a centre on a shared edge belongs to one side), as GL rasterises it; pixman
    // then fills or samples those spans alone.
    m_spans.clear();
    for (int y = quad.box.y1; y < quad.box.y2; ++y) {
        const double centre = y + 0.5;
        double left = kFar;
        double right = -kFar;
        for (int i = 0; i < 4; ++i) {
            const double* const p = quad.corner[i];
            const double* const q = quad.corner[(i + 1) % 4];
            if ((p[1] <= centre && centre < q[1]) || (q[1] <= centre && centre < p[1])) {
                const double x = p[0] + (centre - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        const int x1 = std::max(quad.box.x1, toPixel(std::ceil(left - 0.5)));
        const int x2 = std::min(quad.box.x2, toPixel(std::ceil(right - 0.5)));
        if (x2 > x1) {
            m_spans.push_back(pixman_box32_t{x1, y, x2, y + 1});
        }
    }
    if (m_spans.empty()) {
        return false;
    }
    pixman_region32_t region;
    pixman_region32_init_rects(&region, m_spans.data(), static_cast<int>(m_spans.size()));
    pixman_image_set_clip_region32(m_window, &region);
    pixman_region32_fini(&region);
    // The next straight quad puts the clip back.
    m_clipApplied = false;
    return true;
}

namespace {

// The texels of box as an image of their own, sharing the texture's pixels.
pixman_image_t* viewOf(const SoftTexture& texture, const pixman_box32_t& box) {
    const int stride = pixman_image_get_stride(texture.image);
    const int bytesPerTexel = texture.alphaOnly ? 1 : 4;
    uint8_t* const bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(texture.image)) +
                          static_cast<ptrdiff_t>(box.y1) * stride +
                          static_cast<ptrdiff_t>(box.x1) * bytesPerTexel;
    return pixman_image_create_bits(pixman_image_get_format(texture.image), box.x2 - box.x1,
                                    box.y2 - box.y1, reinterpret_cast<uint32_t*>(bits), stride);
}

} // namespace

bool PixmanCanvas::sample(pixman_image_t* image, const Quad& quad) {
    // The edge of a view is held, so that a sample rounded past it takes the last texel the
    // quad shows; a quad reaching past its texture wraps or holds as the texture asks. Past a
    // clear rim nothing shows either way, and pixman passes over such samples quickest.
    const bool wraps = quad.wholeTexture && quad.texture->repeat;
    pixman_image_set_repeat(image, wraps         ? PIXMAN_REPEAT_NORMAL
                                   : quad.banded ? PIXMAN_REPEAT_NONE
                                                 : PIXMAN_REPEAT_PAD);
    if (quad.shiftOnly) {
        pixman_image_set_transform(image, nullptr);
        return pixman_image_set_filter(image, PIXMAN_FILTER_NEAREST, nullptr, 0) != 0;
    }
    pixman_transform_t transform;
    if (!pixman_transform_from_pixman_f_transform(&transform, &quad.toView)) {
        return false;
    }
    const bool linear = quad.texture->filter == RenderDriver::Filter::Linear;
    pixman_image_set_transform(image, &transform);
    return pixman_image_set_filter(image, linear ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST,
                                   nullptr, 0) != 0;
}

bool PixmanCanvas::rimIsClear(const Quad& quad) {
    // Sampled past its rim (held at the edge), a view whose outermost texels show nothing adds
    // nothing where the turned quad does not reach, so that no clip to its spans is needed.
    if (quad.wholeTexture) {
        return false;
    }
    const SoftTexture& texture = *quad.texture;
    const uint8_t* const bits =
        reinterpret_cast<const uint8_t*>(pixman_image_get_data(texture.image));
    const ptrdiff_t stride = pixman_image_get_stride(texture.image);
    const auto alpha = [&](int x, int y) {
        const uint8_t* const row = bits + stride * y;
        return texture.alphaOnly ? row[x] : row[static_cast<ptrdiff_t>(x) * 4 + 3];
    };
    const pixman_box32_t& v = quad.view;
    for (int x = v.x1; x < v.x2; ++x) {
        if (alpha(x, v.y1) != 0 || alpha(x, v.y2 - 1) != 0) {
            return false;
        }
    }
    for (int y = v.y1; y < v.y2; ++y) {
        if (alpha(v.x1, y) != 0 || alpha(v.x2 - 1, y) != 0) {
            return false;
        }
    }
    return true;
}

void PixmanCanvas::bands(const Quad& quad) {
    // Each band of rows from the leftmost to the rightmost point of the quad within it, a
    // pixel more each way for the filter.
    m_spans.clear();
    for (int top = quad.box.y1; top < quad.box.y2; top += kBandRows) {
        const int bottom = std::min(quad.box.y2, top + kBandRows);
        double left = kFar;
        double right = -kFar;
        for (int i = 0; i < 4; ++i) {
            const double* p = quad.corner[i];
            const double* q = quad.corner[(i + 1) % 4];
            if (p[1] > q[1]) {
                std::swap(p, q);
            }
            const double from = std::max<double>(top, p[1]);
            const double to = std::min<double>(bottom, q[1]);
            if (from > to) {
                continue;
            }
            for (const double y : {from, to}) {
                const double x =
                    q[1] == p[1] ? p[0] : p[0] + (y - p[1]) * (q[0] - p[0]) / (q[1] - p[1]);
                left = std::min(left, q[1] == p[1] ? std::min(p[0], q[0]) : x);
                right = std::max(right, q[1] == p[1] ? std::max(p[0], q[0]) : x);
            }
        }
        const int x1 = std::max(quad.box.x1, toPixel(std::floor(left)) - 1);
        const int x2 = std::min(quad.box.x2, toPixel(std::ceil(right)) + 1);
        if (x2 > x1) {
            m_spans.push_back(pixman_box32_t{x1, top, x2, bottom});
        }
    }
}

void PixmanCanvas::drawTextured(const Quad& quad, const float colour[4], pixman_op_t op) {
    pixman_image_t* const view = viewOf(*quad.texture, quad.view);
    if (view == nullptr) {
        return;
    }
    pixman_image_t* source = view;
    pixman_image_t* mask = nullptr;
    if (quad.texture->alphaOnly) {
        // White wherever it shows: the quad's colour through the texture's alpha.
        source = pixman_image_ref(solid(colour, true));
        mask = view;
    } else if (!isWhite(colour)) {
        // Any other colour is multiplied into the texels first.
        source = modulated(quad, view, colour);
    } else if (colour[3] < 1.0f) {
        const pixman_color_t alpha = colourOf(0.0f, 0.0f, 0.0f, colour[3]);
        mask = pixman_image_create_solid_fill(&alpha);
    }
    if (source != nullptr && sample(quad.texture->alphaOnly ? mask : source, quad)) {
        if (quad.banded) {
            bands(quad);
        } else {
            m_spans.assign(1, quad.box);
        }
        // A whole-texel shift reads the view from there; a mapped one from the window's own
        // pixels.
        const int shiftX = quad.shiftOnly ? quad.shiftX : 0;
        const int shiftY = quad.shiftOnly ? quad.shiftY : 0;
        for (const pixman_box32_t& box : m_spans) {
            const int fromX = box.x1 + shiftX;
            const int fromY = box.y1 + shiftY;
            if (quad.texture->alphaOnly) {
                pixman_image_composite32(op, source, mask, m_window, 0, 0, fromX, fromY, box.x1,
                                         box.y1, box.x2 - box.x1, box.y2 - box.y1);
            } else {
                pixman_image_composite32(op, source, mask, m_window, fromX, fromY, 0, 0, box.x1,
                                         box.y1, box.x2 - box.x1, box.y2 - box.y1);
            }
        }
    }
    for (pixman_image_t* const image : {source, mask}) {
        if (image != nullptr && image != view) {
            pixman_image_unref(image);
        }
    }
    pixman_image_unref(view);
}

pixman_image_t* PixmanCanvas::modulated(const Quad& quad, pixman_image_t* view,
                                        const float colour[4]) {
    // GL multiplies each texel by the colour, alpha too; on premultiplied texels that is each
    // channel times the colour's own times its alpha: a mask of component alpha does it.
    const int width = quad.view.x2 - quad.view.x1;
    const int height = quad.view.y2 - quad.view.y1;
    m_tint.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    pixman_image_t* const tinted =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, width, height, m_tint.data(), width * 4);
    const float a = colour[3];
    const pixman_color_t factors = colourOf(colour[0] * a, colour[1] * a, colour[2] * a, a);
    pixman_image_t* const tint = pixman_image_create_solid_fill(&factors);
    if (tinted == nullptr || tint == nullptr) {
        if (tinted != nullptr) {
            pixman_image_unref(tinted);
        }
        if (tint != nullptr) {
            pixman_image_unref(tint);
        }
        return nullptr;
    }
    pixman_image_set_component_alpha(tint, 1);
    pixman_image_composite32(PIXMAN_OP_SRC, view, tint, tinted, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(tint);
    return tinted;
}

void PixmanCanvas::copyToTexture(SoftTexture& texture, int textureX, int textureY,
                                 const PixelBox& box) {
    if (m_window == nullptr || texture.image == nullptr || box.isEmpty()) {
        return;
    }
    // The target keeps its rows top first: GL's row textureY is its row height - 1 - textureY.
    pixman_image_composite32(PIXMAN_OP_SRC, m_window, nullptr, texture.image, box.x,
                             m_height - box.y - box.height, 0, 0, textureX,
                             texture.height - textureY - box.height, box.width, box.height);
}

void PixmanCanvas::read(const PixelBox& box, uint8_t* rgba) {
    if (m_window == nullptr || box.isEmpty()) {
        return;
    }
    pixman_image_t* const out = pixman_image_create_bits(
        PIXMAN_a8b8g8r8, box.width, box.height, reinterpret_cast<uint32_t*>(rgba), box.width * 4);
    if (out == nullptr) {
        return;
    }
    // Bottom row first, as GL reads: row by row, each a plain conversion.
    for (int row = 0; row < box.height; ++row) {
        pixman_image_composite32(PIXMAN_OP_SRC, m_window, nullptr, out, box.x,
                                 m_height - box.y - 1 - row, 0, 0, 0, row, box.width, 1);
    }
    pixman_image_unref(out);
}
