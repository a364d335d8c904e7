// The road of one shot: firing, tracing the bounces and landing.

#include "assets/ThemeSlots.h"
#include "core/Geometry.h"
#include "game/BloopPropellant.h"
#include "game/CollisionHandlers.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/RobotActor.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace {

// A legal board needs about 130 segments (three columns, thirty rows, at the
// limit angle); anything longer is a degenerate trace.
constexpr int kMaxSegments = 1024;
// The distance attach moves a piece back along its path at each try, in the path's own length
// units.
constexpr float kBackOffStep = 16.0f;

} // namespace

void Game::fire() {
    if (m_cannonReady == 0 || m_cannon.isEmpty() || m_ended != 0) {
        return;
    }
    m_armed = 0;
    // Taken before the pieces, the counters and the off-board list change, so it holds the state
    // the shot was fired from.
    m_snapshot.capture(this);

    const Vector3 start = m_cannonPosition;
    const Vector3 direction(std::cos(m_aim), std::sin(m_aim), 0.0f);
    // FLT_MAX sets no length limit: the flight runs on until a piece or the ceiling ends it.
    const RefPtr<VecPath> path = tracePath(start, direction, FLT_MAX, nullptr);
    // The time grows with the length of the path, so a long shot with many bounces flies as fast
    // as a short one.
    const uint32_t duration = static_cast<uint32_t>(path->getLength() * kMsPerUnit);
    const RefPtr<OffboardBloopDesc> piece = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(m_cannon, path.get(), start, false, duration));
    // Path positions are offsets from the start of the shot, so the start has to be added; attach
    // does the same.
    piece->setPosition(start + path->position(0.0f));
    piece->setStep(direction);
    addOffboard(piece.get());

    const RefPtr<BloopPropellant> propellant =
        RefPtr<BloopPropellant>::adopt(new BloopPropellant(this, piece.get()));
    m_services->addUpdateHandler(propellant.get());
    m_board.addListener(propellant.get());
    addMover(propellant.get());

    m_shots += 1;
    m_stats.bloopsUsed = m_shots;
    if (m_cannon.isMagic()) {
        m_stats.magicBloops += 1;
    }
    playSound(kSoundFire, kSoundFireAlt, Vector3(0.0f, 0.0f, 0.0f));

    // The next piece moves to the loader before a new one is chosen, otherwise it would be
    // overwritten and lost.
    m_loader = m_next;
    m_next = chooseNextPiece(true);
    m_cannon = BloopDesc();
    // The robot serves the shot at once when it stands at its post, else
    // when it is back.
    m_robot->setDeliveryPending(true);
    if (m_robot->isAtPost()) {
        reload();
    }

    // Cleared after the possible reload above, so the cannon is not ready when this method
    // returns, and fire refuses another shot until the flag is set again.
    m_cannonReady = 0;
    m_shotResolved = 0;
    m_lastShotTime = getTicks();
}

RefPtr<VecPath> Game::traceAngle(const Vector3& start, float angle, float maxLength,
                                 bool* bounced) {
    return tracePath(start, Vector3(std::cos(angle), std::sin(angle), 0.0f), maxLength, bounced);
}

// Builds the path segment by segment: each pass measures the distance from p along d to both
// walls, the ceiling and the pieces, adds one straight step, and goes on with d mirrored if the
// step ended at a wall. The distances count in units of d, so d must have length 1 for them to be
// real lengths.
RefPtr<VecPath> Game::tracePath(const Vector3& start, const Vector3& direction, float maxLength,
                                bool* bounced) {
    RefPtr<VecPath> path = RefPtr<VecPath>::adopt(new VecPath);
    const Vector3 vertical(0.0f, 1.0f, 0.0f);
    const Vector3 horizontal(1.0f, 0.0f, 0.0f);
    const Vector3 leftWall(32.0f, 0.0f, 0.0f);
    const Vector3 rightWall(static_cast<float>(m_board.getColumns()) * Board::kCellSize, 0.0f,
                            0.0f);
    // The line moves with the ceiling: a shift of 2 puts it 2.25 cells from y = 0.
    const Vector3 ceiling(
        0.0f, (static_cast<float>(m_board.getCeilingShift()) + 0.25f) * Board::kCellSize, 0.0f);

    float travelled = 0.0f;
    Vector3 p = start;
    Vector3 d = direction;
    bool anyBounce = false;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const float a = intersectLines(p, d, leftWall, vertical);
        const float b = intersectLines(p, d, rightWall, vertical);
        const float e = intersectLines(p, d, ceiling, horizontal);
        float h = m_board.rayHitDistance(p, d);
        // Starting within reach of a piece must not trace backwards.
        if (h < 0.0f) {
            h = 0.0f;
        }

        float length;
        bool last = true;
        if (d.x == 0.0f) {
            // Parallel to both walls: nothing but the pieces or the ceiling
            // lies ahead.
            length = std::min(h, std::max(e, 0.0f));
        } else if ((a > 0.0f && a > h) || (b > 0.0f && b > h)) {
            // The wall ahead lies beyond the piece, so the piece ends the path. The wall behind
            // has a negative distance and drops out through the > 0 tests.
            length = h;
        } else if ((a > 0.0f && a > e) || (b > 0.0f && b > e)) {
            length = e;
        } else {
            // The sign of d.x tells which wall is ahead.
            length = d.x < 0.0f ? a : b;
            last = false;
            anyBounce = true;
        }
        // Without a finite distance there is no end point, so the loop stops before such a step
        // gets into the path.
        if (!std::isfinite(length)) {
            break;
        }
        // With 500 travelled, a segment of 300 and a limit of 600, the last step is cut to 100.
        if (travelled + length > maxLength) {
            length = maxLength - travelled;
        }
        const Vector3 step = d * length;
        path->addSegment(step);
        // Only the sideways part flips at a wall. On the last segment the flip has no effect, as
        // the loop ends below.
        d.x = -d.x;
        p = p + step;
        travelled += length;
        if (last || !(travelled < maxLength)) {
            break;
        }
    }
    if (bounced != nullptr) {
        *bounced = anyBounce;
    }
    return path;
}

void Game::attach(OffboardBloopDesc* piece) {
    // Holds a reference of its own, so the piece outlives its removal from the off-board list at
    // the end.
    const RefPtr<OffboardBloopDesc> keep(piece);
    VecPath* path = dynamic_cast<VecPath*>(piece->getPath());
    const float length = path != nullptr ? path->getLength() : 0.0f;

    CellCoord coord = m_board.cellAtPoint(piece->getPosition());
    if (m_board.isOccupied(coord)) {
        // Without a path of some length there is nothing to back up along, so the start cell is
        // taken.
        if (!(length > 0.0f) || path == nullptr) {
            coord = m_board.cellAtPoint(piece->getStart());
        } else {
            // Back up along the path until a free cell lies under the piece,
            // or the start is reached.
            const float step = kBackOffStep / length;
            // A path of 100 gives a step of 0.16 and a bound of 7 + 1 = 8, while t falls below 0
            // at the seventh step. The limit ends the loop even where t is too large against the
            // step to change, and the comparison keeps an infinite or NaN bound out of the integer
            // cast.
            const float bound = std::ceil(length / kBackOffStep) + 1.0f;
            const int64_t maxSteps = bound < 1.0e9f ? static_cast<int64_t>(bound) : 1000000000;
            float t = 1.0f;
            int64_t taken = 0;
            do {
                t = t - step;
                const Vector3 position =
                    t > 0.0f ? piece->getStart() + path->position(t) : piece->getStart();
                coord = m_board.cellAtPoint(position);
                ++taken;
            } while (m_board.isOccupied(coord) && t > 0.0f && taken < maxSteps);
        }
    }

    // Maps the column to the pan range: column 0 gives -1, and column 8 of 17 gives about -0.06.
    Vector3 soundPosition(
        static_cast<float>(coord.col) / static_cast<float>(m_board.getColumns()) * 2.0f - 1.0f,
        0.0f, 0.0f);
    int32_t scoreDelta = 0;
    int32_t dangerDelta = 0;
    const BloopDesc desc = piece->getDesc();
    // The kind is checked before it indexes the handler table. Without a handler both deltas stay
    // 0 and the piece is just removed.
    if (desc.kind < BloopDesc::kKindCount) {
        const CollisionHandler handler = CollisionHandlerTable[desc.kind];
        if (handler != nullptr) {
            handler(&scoreDelta, &dangerDelta, m_services, this, desc, coord.row, coord.col,
                    &soundPosition);
        }
    }
    addScore(scoreDelta);
    addDanger(static_cast<float>(dangerDelta));
    removeOffboard(piece);
}
