/*
 * Flies a fired piece, sounding and counting the wall bounces on its way. The base update moves
 * the piece first; the step it leaves behind refreshes the stored direction, and the path then
 * tells how many corners are due. A board change replaces the path from the piece's present
 * position and restarts the corner count. At the end the mover leaves the board's listeners before
 * the game attaches the piece.
 */
#include "game/BloopPropellant.h"

#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/VecPath.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <vector>

// The fire direction is saved here because the first base update overwrites the piece's step with
// its actual movement.
BloopPropellant::BloopPropellant(Game* game, OffboardBloopDesc* piece)
    : BloopMover(game, piece), m_direction(piece->getStep()) {}

// With segments of 100, 200 and 50 units and t = 0.5, rest starts at 175; the first segment takes
// 100, the remaining 75 is less than 200, so one corner is passed. Without a VecPath the result is
// 0.
int32_t BloopPropellant::cornersPassed(float t, bool finished) const {
    const VecPath* path = dynamic_cast<const VecPath*>(m_piece->getPath());
    if (path == nullptr || path->getSegments().empty()) {
        return 0;
    }
    // Every segment but the last ends at a wall.
    const std::vector<VecPath::Segment>& segments = path->getSegments();
    const int32_t corners = static_cast<int32_t>(segments.size()) - 1;
    if (finished) {
        return corners;
    }
    // Walked as VecPath::position walks, so that a corner counts from the
    // update in which the piece is drawn past it.
    float rest = (t < 1.0f ? t : 1.0f) * path->getLength();
    int32_t passed = 0;
    while (passed < corners && rest >= segments[static_cast<size_t>(passed)].length) {
        rest -= segments[static_cast<size_t>(passed)].length;
        ++passed;
    }
    return passed;
}

void BloopPropellant::update(Application* app, uint32_t ms) {
    const RefPtr<BloopPropellant> keepAlive(this);
    BloopMover::update(app, ms);
    if (m_game == nullptr) {
        return;
    }
    const Vector3 step = m_piece->getStep();
    if (step.x != 0.0f || step.y != 0.0f || step.z != 0.0f) {
        m_direction = step;
    }
    const uint32_t duration = m_piece->getDuration();
    const float t = duration == 0 ? 1.0f : static_cast<float>(ms) / static_cast<float>(duration);
    const int32_t passed = cornersPassed(t, isFinished(ms));
    const VecPath* path = dynamic_cast<const VecPath*>(m_piece->getPath());
    // A long update may pass several corners, and each gets its own bounce. Inside the loop path
    // is not null, since passed would otherwise be 0.
    while (m_corners < passed) {
        // The wall is on the side the piece was moving towards.
        const float towards = path->getSegments()[static_cast<size_t>(m_corners)].vector.x;
        const float pan = towards < 0.0f ? -1.0f : 1.0f;
        m_game->playSound(kSoundBounce, kSoundBounceAlt, Vector3(pan, 0.0f, 0.0f));
        m_game->getStats().bounceCount += 1;
        ++m_corners;
    }
    if (isFinished(ms)) {
        Game* game = m_game;
        // Off the list first, so that a board change made while attaching cannot reach this mover.
        game->getBoard()->removeListener(this);
        game->attach(m_piece.get());
    }
}

void BloopPropellant::boardChanged(Board* board, float) {
    if (m_game == nullptr) {
        return;
    }
    const Vector3 here = m_piece->getPosition();
    if (board->isOccupied(board->cellAtPoint(here))) {
        return;
    }
    const float length = std::sqrt(m_direction.x * m_direction.x + m_direction.y * m_direction.y +
                                   m_direction.z * m_direction.z);
    // The negated test also catches NaN; zero or infinite lengths would spoil the division below.
    if (!(length > 0.0f) || !std::isfinite(length)) {
        return;
    }
    const Vector3 direction(m_direction.x / length, m_direction.y / length, m_direction.z / length);
    RefPtr<VecPath> path = m_game->tracePath(here, direction, FLT_MAX, nullptr);
    m_piece->setStart(here);
    m_piece->setPath(path.get());
    // Corners are numbered per path, so the new one starts from zero.
    m_corners = 0;
}
