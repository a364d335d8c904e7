/*
 * Keeps a traced flight path and draws it as a chain of lines from the cannon. Two triggers lead
 * to recompute: the board listener, for changes on the board, and draw itself, when the aim
 * differs from the traced angle. The colour comes from the application's ticks, so it pulses
 * without a new trace.
 */
#include "gameview/AimerLayer.h"

#include "app/Application.h"
#include "game/Game.h"
#include "graphics/Graphics.h"

#include <cfloat>

namespace {

const Color kPulse[2] = {Color(1.0f, 0.0f, 0.0f, 0.5f), Color(1.0f, 1.0f, 0.0f, 0.5f)};

// Traces the aim again as soon as the board changes.
class AimerLayerBoardUpdater : public BoardChangedHandler {
public:
    explicit AimerLayerBoardUpdater(AimerLayer* layer) : m_layer(layer) {}
    void boardChanged(Board*, float) override { m_layer->recompute(); }

private:
    // A plain pointer back to the layer; the layer's destructor takes this listener off the board,
    // so no later board change reaches a dead layer.
    AimerLayer* m_layer;
};

} // namespace

// FLT_MAX stands for "nothing traced yet": it differs from a real aim, so the first drawing
// traces.
AimerLayer::AimerLayer(Game* game) : m_tracedAngle(FLT_MAX) {
    m_listener = RefPtr<AimerLayerBoardUpdater>::adopt(new AimerLayerBoardUpdater(this));
    setGame(game);
}

AimerLayer::~AimerLayer() {
    setGame(nullptr);
}

void AimerLayer::setGame(Game* game) {
    // The old board must be left while m_game still points to its game.
    if (m_game != nullptr) {
        m_game->getBoard()->removeListener(m_listener.get());
    }
    m_game = game;
    if (m_game != nullptr) {
        m_game->getBoard()->addListener(m_listener.get());
    }
}

void AimerLayer::recompute() {
    if (m_game == nullptr) {
        return;
    }
    m_tracedAngle = m_game->getAim();
    m_path = m_game->traceAngle(m_game->getCannonPosition(), m_tracedAngle, FLT_MAX, nullptr);
    ++m_traces;
}

Color AimerLayer::pulseColour(uint32_t ticks) {
    // p runs from 0 up to 2 per cycle. At 1500 ms p is 1.5, so i is 1, f is 0.5 and j wraps to 0:
    // halfway from yellow back to red, with green at 0.5.
    const float p = static_cast<float>(ticks % 2000u) / 2000.0f * 2.0f;
    const int i = static_cast<int>(p);
    const float f = p - static_cast<float>(i);
    const int j = i == 1 ? 0 : i + 1;
    const Color& a = kPulse[i];
    const Color& b = kPulse[j];
    return Color(a.r * (1.0f - f) + b.r * f, a.g * (1.0f - f) + b.g * f, a.b * (1.0f - f) + b.b * f,
                 a.a * (1.0f - f) + b.a * f);
}

void AimerLayer::draw(Application* app, Graphics* graphics, Board*, const BoardMetrics*) {
    if (m_game == nullptr) {
        return;
    }
    // "Not equal" also holds for NaN, which must retrace as well.
    if (!(m_tracedAngle == m_game->getAim())) {
        recompute();
    }
    const Color colour = pulseColour(app->getTicks());
    graphics->translate(m_game->getCannonPosition());
    if (!m_path) {
        return;
    }
    for (const VecPath::Segment& segment : m_path->getSegments()) {
        graphics->drawLine(segment.vector, Vector3(0.0f, 0.0f, 0.0f), colour, 10.0f);
        // Moves the origin to this segment's end, because the next vector is relative to it.
        graphics->translate(segment.vector);
    }
}
