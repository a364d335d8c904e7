/*
 * Runs the map's life on two flags: shown, set by show, and closed, which leaveLists sets for
 * good. Key and button releases and the timed update all end in close, which leaves the lists and
 * then calls nextLevel; takeDown does the first half alone. update stores the elapsed time that
 * draw reads for the glow, and asks for a redraw when the glow flips.
 */
#include "gameview/MapDisplay.h"

#include "app/Application.h"
#include "core/Color.h"
#include "game/GameHost.h"
#include "graphics/Graphics.h"

const Rect MapDisplay::kLegRects[kLegCount] = {
    Rect(58, 156, 175, 264),  Rect(200, 85, 330, 155),  Rect(345, 100, 386, 215),
    Rect(315, 240, 392, 315), Rect(245, 325, 390, 392),
};

MapDisplay::MapDisplay(Application* app, int32_t legs, GameHost* host, Image* map, Image* lines,
                       Image* glow)
    : m_app(app), m_host(host), m_legs(legs), m_map(map), m_lines(lines), m_glow(glow) {}

void MapDisplay::show() {
    if (m_shown || m_closed) {
        return;
    }
    m_app->addDrawHandler(this);
    m_app->addInputHandler(this);
    m_app->addUpdateHandler(this);
    m_shown = true;
    m_app->requestRedraw();
}

void MapDisplay::leaveLists() {
    // Set before the early return, so a map taken down before it was shown can neither be shown
    // later nor advance the host.
    m_closed = true;
    if (!m_shown) {
        return;
    }
    m_shown = false;
    // The lists may hold the last references.
    const RefPtr<MapDisplay> keep(this);
    m_app->removeDrawHandler(this);
    m_app->removeInputHandler(this);
    m_app->removeUpdateHandler(this);
    m_app->requestRedraw();
}

void MapDisplay::close() {
    if (m_closed) {
        return;
    }
    // leaveLists drops its own reference when it returns; this one keeps m_host readable for the
    // call after it.
    const RefPtr<MapDisplay> keep(this);
    leaveLists();
    m_host->nextLevel();
}

void MapDisplay::takeDown() {
    if (!m_closed) {
        leaveLists();
    }
}

bool MapDisplay::glowShownAt(uint32_t elapsed) {
    // 2500 ms gives 2, even, so hidden; 3000 gives 3, so shown. From 7000 to 7999 the quotient is
    // 7, odd, so the steady glow follows without a gap.
    return elapsed > kSteadyGlowMs || (elapsed / 1000) % 2 != 0;
}

void MapDisplay::cornerFor(int32_t width, int32_t height, int32_t mapWidth, int32_t mapHeight,
                           int32_t& x, int32_t& y) {
    x = width / 2 - mapWidth / 2;
    y = height / 2 - mapHeight / 2;
}

bool MapDisplay::draw(Application*, Graphics* graphics) {
    if (m_map.get() == nullptr) {
        return false;
    }
    const Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Vector3 origin(0.0f, 0.0f, 0.0f);
    int32_t x = 0;
    int32_t y = 0;
    cornerFor(graphics->getLogicalWidth(), graphics->getLogicalHeight(), m_map->getWidth(),
              m_map->getHeight(), x, y);
    const float left = static_cast<float>(x);
    const float top = static_cast<float>(y);
    graphics->pushMatrix();
    graphics->translate(Vector3(left, top, 0.0f));
    graphics->drawImage(m_map.get(), origin, 0, white);
    const bool glow = glowShownAt(m_elapsed);
    for (int32_t i = 0; i < m_legs && i < kLegCount; ++i) {
        const Rect& leg = kLegRects[i];
        // The pictures get the corner from the matrix, but the clip rectangle has it added by
        // hand: with a corner of (100, 50) the first leg is cut to x 158 to 275 and y 206 to 314.
        graphics->setClipRect(Rect(leg.x1 + left, leg.y1 + top, leg.x2 + left, leg.y2 + top));
        // The glow goes down before the lines, so the route stays visible over it.
        if (i == m_legs - 1 && glow && m_glow.get() != nullptr) {
            graphics->drawImage(m_glow.get(), origin, 0, white);
        }
        if (m_lines.get() != nullptr) {
            graphics->drawImage(m_lines.get(), origin, 0, white);
        }
    }
    graphics->clearClipRect();
    graphics->popMatrix();
    return false;
}

bool MapDisplay::keyDown(Application*, int, char, int) {
    return true;
}

bool MapDisplay::keyUp(Application*, int, char, int) {
    close();
    return true;
}

bool MapDisplay::mouseDown(Application*, int, int) {
    return true;
}

bool MapDisplay::mouseUp(Application*, int, int) {
    close();
    return true;
}

bool MapDisplay::mouseMove(Application*, int, int, int, int) {
    return true;
}

void MapDisplay::update(Application*, uint32_t milliseconds) {
    if (m_closed) {
        return;
    }
    const bool glowBefore = glowShownAt(m_elapsed);
    // The argument is the elapsed total, not a step to be added.
    m_elapsed = milliseconds;
    if (glowShownAt(m_elapsed) != glowBefore) {
        m_app->requestRedraw();
    }
    if (milliseconds > kCloseMs) {
        close();
    }
}
