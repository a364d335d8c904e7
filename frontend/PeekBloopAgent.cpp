#include "frontend/PeekBloopAgent.h"

#include <algorithm>
#include <cmath>

#include "app/Application.h"
#include "ui/ProgramTrace.h"

namespace {

// Covers the renderer's own rounding of a turned quad and of the angle.
constexpr float kMargin = 2.0f;

} // namespace

PeekBloopAgent::PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection)
    : m_peek(peek), m_collection(collection) {}

PeekBloopAgent::PeekBloopAgent(PeekBloop* peek, PeekBloopCollection* collection, const Rect& window)
    : m_peek(peek), m_collection(collection), m_hasWindow(true), m_window(window),
      m_drawn(pieceBounds()) {}

Rect PeekBloopAgent::pieceBounds() const {
    const Vector3 position = m_peek->getPosition();
    const Vector3 scale = m_peek->getScale();
    const float c = std::fabs(std::cos(m_peek->getRotation()));
    const float s = std::fabs(std::sin(m_peek->getRotation()));
    const float half = kPieceSize / 2.0f;
    const float sx = std::fabs(scale.x);
    const float sy = std::fabs(scale.y);
    // The turned square's extent about its centre, in the window's units.
    const float reachX = half * (c * sx + s * sy);
    const float reachY = half * (s * sx + c * sy);
    const float x = m_window.x1 + kWindowScale * position.x;
    const float y = m_window.y1 + kWindowScale * position.y;
    return Rect(x - kWindowScale * reachX - kMargin, y - kWindowScale * reachY - kMargin,
                x + kWindowScale * reachX + kMargin, y + kWindowScale * reachY + kMargin);
}

void PeekBloopAgent::update(Application* app, uint32_t msSinceAdded) {
    // Taking ourselves off the list may drop the list's last reference.
    RefPtr<PeekBloopAgent> self(this);
    const bool finished = m_peek->update(msSinceAdded);
    if (finished) {
        m_collection->remove(m_peek.get());
        app->removeUpdateHandler(this);
        // Scripts that compare pictures wait for this, and the next frame.
        ProgramTrace::write("peek done");
    }
    if (!m_hasWindow) {
        app->requestRedraw();
        return;
    }
    // Where the piece was is repainted too, so that it leaves no trail; the
    // final pass repaints it away.
    const Rect now = pieceBounds();
    const Rect both = finished ? m_drawn : Rect::bounding(m_drawn, now);
    m_drawn = now;
    const Rect cut(std::max(both.x1, m_window.x1), std::max(both.y1, m_window.y1),
                   std::min(both.x2, m_window.x2), std::min(both.y2, m_window.y2));
    if (cut.x1 < cut.x2 && cut.y1 < cut.y2) {
        app->requestRegionRedraw(cut);
    } else {
        // Wholly outside the window: nothing to show, but the pass still asks,
        // with an empty rectangle at the nearest point of the window so that
        // it widens no other peek's region.
        const float x = std::min(std::max(both.x1, m_window.x1), m_window.x2);
        const float y = std::min(std::max(both.y1, m_window.y1), m_window.y2);
        app->requestRegionRedraw(Rect(x, y, x, y));
    }
}
