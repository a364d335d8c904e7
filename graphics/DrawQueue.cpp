#include "graphics/DrawQueue.h"

#include <cmath>
#include <cstring>

#include "graphics/Matrix.h"
#include "graphics/RenderDriver.h"

namespace {

bool clipsEqual(const float* a, const float* b) {
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2] && a[3] == b[3];
}

void setScissorBox(RenderDriver& driver, const PixelBox& box) {
    driver.setScissor(box.x, box.y, box.width, box.height);
}

} // namespace

void DrawQueue::clear() {
    m_queue.clear();
    m_depthNeeded = false;
}

void DrawQueue::add(const DrawCommand& command, const WindowPixels& pixels, const PixelBox* cutTo,
                    int boxCount) {
    // A NaN depth has no place in the order; drawing it anywhere would be a guess.
    if (std::isnan(command.depth)) {
        return;
    }
    // The depth test can only turn a fragment away when the depth a quad is drawn at differs from
    // the depth it is queued under: a z in its anchor, or a matrix that tilts it.
    const float* m = command.matrix;
    if (!(m[2] == 0.0f && m[6] == 0.0f && m[3] == 0.0f && m[7] == 0.0f && m[11] == 0.0f &&
          m[15] == 1.0f && command.depth == m[14])) {
        m_depthNeeded = true;
    }
    Queued queued;
    queued.command = command;
    // A region frame keeps only what can reach one of its boxes: the rest would cost the queue
    // and the rasteriser's set-up and change no pixel that is shown.
    if (cutTo != nullptr) {
        queued.reach = reachOf(command, pixels);
        bool touches = false;
        for (int i = 0; i < boxCount && !touches; ++i) {
            touches = !queued.reach.intersect(cutTo[i]).isEmpty();
        }
        if (!touches) {
            return;
        }
    }
    m_queue[command.depth].push_back(queued);
}

std::vector<DrawCommand> DrawQueue::commands() const {
    std::vector<DrawCommand> commands;
    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            commands.push_back(queued.command);
        }
    }
    return commands;
}

PixelBox DrawQueue::reachOf(const DrawCommand& command, const WindowPixels& pixels) {
    if (command.picture != 0) {
        return pixels.pictureArea(command.clip);
    }
    // The quad's corners through its matrix give its bounds in logical units.
    const float* const q = command.quad;
    const Vector3 corners[4] = {transformPoint(command.matrix, Vector3(q[0], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[1], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[2], q[3], 0.0f)),
                                transformPoint(command.matrix, Vector3(q[0], q[3], 0.0f))};
    Rect bounds(corners[0].x, corners[0].y, corners[0].x, corners[0].y);
    for (const Vector3& corner : corners) {
        bounds = Rect::bounding(bounds, Rect(corner.x, corner.y, corner.x, corner.y));
    }
    // One pixel more on every side, so that rounding can never drop a quad that reaches in.
    const PixelBox box = pixels.covering(bounds);
    const PixelBox reach(box.x - 1, box.y - 1, box.width + 2, box.height + 2);
    // The scissor cuts it to its clip in every box (a picture stretched under the window and
    // clipped to each margin around the board reaches only that margin).
    return WindowPixels::isNoClip(command.clip) ? reach
                                                : reach.intersect(pixels.clipBox(command.clip));
}

const DrawQueue::Queued* DrawQueue::findCover(const PixelBox& box, bool depthTestOn,
                                              const WindowPixels& pixels) const {
    if (depthTestOn) {
        return nullptr;
    }
    const Queued* cover = nullptr;
    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            const DrawCommand& command = queued.command;
            if (command.picture != 0) {
                // A picture taken here needs what is drawn under it.
                cover = nullptr;
                continue;
            }
            const float* const m = command.matrix;
            if (!command.opaque || m[1] != 0.0f || m[4] != 0.0f || m[3] != 0.0f || m[7] != 0.0f ||
                m[15] != 1.0f) {
                continue;
            }
            const float* const q = command.quad;
            const Vector3 a = transformPoint(m, Vector3(q[0], q[1], 0.0f));
            const Vector3 b = transformPoint(m, Vector3(q[2], q[3], 0.0f));
            PixelBox filled = pixels.filledBy(Rect(a.x, a.y, b.x, b.y));
            if (!WindowPixels::isNoClip(command.clip)) {
                filled = filled.intersect(pixels.clipBox(command.clip));
            }
            if (!box.isEmpty() && filled.contains(box)) {
                cover = &queued;
            }
        }
    }
    return cover;
}

void DrawQueue::startBatch(Pass& pass, const DrawCommand& command, Batch& batch) {
    RenderDriver& driver = pass.driver;
    const bool sameMatrix = matricesEqual(command.matrix, batch.matrix);
    const bool sameClip = clipsEqual(command.clip, batch.clip);
    if (batch.open) {
        driver.endQuads();
    }
    if (command.opaque != batch.opaque) {
        batch.opaque = command.opaque;
        driver.setEnabled(RenderDriver::Capability::Blend, !batch.opaque);
    }
    if (command.texture != batch.texture) {
        if (batch.texture == 0) {
            driver.setEnabled(RenderDriver::Capability::Texture2D, true);
        }
        if (command.texture == 0) {
            driver.setEnabled(RenderDriver::Capability::Texture2D, false);
        } else {
            driver.bindTexture(command.texture);
        }
        batch.texture = command.texture;
    }
    if (!sameMatrix) {
        std::memcpy(batch.matrix, command.matrix, sizeof(batch.matrix));
        driver.loadModelview(batch.matrix);
    }
    if (!sameClip) {
        std::memcpy(batch.clip, command.clip, sizeof(batch.clip));
        if (pass.cut) {
            // The scissor stays on: a clip only narrows the box further.
            setScissorBox(driver, WindowPixels::isNoClip(batch.clip)
                                      ? pass.box
                                      : pass.pixels.clipBox(batch.clip).intersect(pass.box));
        } else if (WindowPixels::isNoClip(batch.clip)) {
            driver.setEnabled(RenderDriver::Capability::Scissor, false);
            pass.scissorOn = false;
        } else {
            setScissorBox(driver, pass.pixels.clipBox(batch.clip));
            driver.setEnabled(RenderDriver::Capability::Scissor, true);
            pass.scissorOn = true;
        }
    }
    batch.open = true;
    driver.beginQuads();
}

void DrawQueue::draw(Pass& pass) const {
    RenderDriver& driver = pass.driver;
    const PixelBox& box = pass.box;
    // What an opaque quad over the whole box hides, the clear included, is not drawn.
    const Queued* cover = nullptr;
    if (pass.cut) {
        setScissorBox(driver, box);
        cover = findCover(box, pass.depthTestOn, pass.pixels);
        if (cover == nullptr && pass.depthTestOn) {
            driver.clearBuffers();
        } else if (cover == nullptr) {
            driver.clearColour();
        }
    }
    driver.setEnabled(RenderDriver::Capability::Texture2D, false);
    Batch batch;
    setIdentity(batch.matrix);
    // Whatever the last pass loaded, the first batch compares against the identity.
    driver.loadModelview(batch.matrix);

    for (const auto& group : m_queue) {
        for (const Queued& queued : group.second) {
            if (cover != nullptr) {
                if (&queued != cover) {
                    continue;
                }
                cover = nullptr;
            }
            if (pass.cut && queued.reach.intersect(box).isEmpty()) {
                continue;
            }
            const DrawCommand& command = queued.command;
            if (command.picture != 0) {
                if (batch.open) {
                    driver.endQuads();
                    batch.open = false;
                }
                pass.capture(command, box);
                if (batch.texture != 0) {
                    driver.bindTexture(batch.texture);
                }
                continue;
            }
            if (!(batch.open && command.texture == batch.texture &&
                  matricesEqual(command.matrix, batch.matrix) &&
                  clipsEqual(command.clip, batch.clip) && command.opaque == batch.opaque)) {
                startBatch(pass, command, batch);
            }
            driver.quad(command.colour, command.texRect, command.quad);
        }
    }
    if (batch.open) {
        driver.endQuads();
    }
    if (batch.opaque) {
        driver.setEnabled(RenderDriver::Capability::Blend, true);
    }
}
