/*
 * Moves a spider over the board's staggered rows, where it changes places with a neighbouring
 * piece. move picks the target, startCarry hides that cell and sets the busy flag, and
 * completeCarry swaps the pieces, removes a large enough group with whatever it leaves hanging,
 * and settles points, win and danger. abortCarry gives up a started carry. climb instead relocates
 * the spider at once and drops what hung from it. While busy, move and startCarry do nothing.
 */
#include "game/Spider.h"

#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Scoring.h"

#include <algorithm>

namespace {

const Vector3 kOrigin(0.0f, 0.0f, 0.0f);
// A move that lands back on the spider repeats; it can do so at most once
// per ring cell, so this bound is never what stops it on a real board.
constexpr int32_t kMaxMoveSteps = 4;

BloopDesc drawColour(Game* game) {
    // Colours count from 1, hence the added one. Each call takes a number from the game's
    // generator, so adding or reordering calls changes later draws.
    return BloopDesc(static_cast<uint8_t>(game->getRandom()->nextInt(BloopDesc::kColourCount) + 1),
                     0);
}

// The spider's cell and the board's limits, as one move sees them.
struct MoveFrame {
    const Board* board;
    int32_t r0;
    int32_t c0;
    int32_t lowest;
    int32_t lastColumn;

    // Rows outside the grid (a spider below it) count as unshifted.
    bool shifted(int32_t row) const {
        return row >= 0 && row < board->getStoredRows() && board->isRowShifted(row);
    }
};

// One step of the target in the direction; false for no direction at all.
bool stepTarget(const MoveFrame& frame, int32_t direction, CellCoord& target) {
    switch (direction) {
    // From the spider's own cell, up leads to the upper right neighbour and down to the lower
    // left. With the spider at (5, 3), up gives (4, 3) when row 4 is shifted and (4, 4) when it is
    // not.
    case Spider::kUp:
        if (target.row != 0) {
            target.row -= 1;
            if (!frame.shifted(target.row)) {
                target.col += 1;
            }
        }
        break;
    case Spider::kLeft:
        target.col -= 1;
        // Running past the outer of the two neighbours in the row above or below swings round to
        // the spider's side. With the spider at (5, 3) and row 4 unshifted, left goes from (4, 4)
        // to (4, 3), then to (5, 2).
        if (target.row != frame.r0 &&
            (frame.shifted(target.row) ? target.col < frame.c0 - 1 : target.col < frame.c0)) {
            target = CellCoord(frame.r0, frame.c0 - 1);
        }
        break;
    case Spider::kRight:
        target.col += 1;
        if (target.row != frame.r0 &&
            (frame.shifted(target.row) ? target.col > frame.c0 : target.col > frame.c0 + 1)) {
            target = CellCoord(frame.r0, frame.c0 + 1);
        }
        break;
    case Spider::kDown:
        target.row += 1;
        if (frame.shifted(target.row)) {
            target.col -= 1;
        }
        break;
    default:
        return false;
    }
    return true;
}

// The target kept on the spider's cell or a neighbour of it, and on the board.
void keepBeside(const MoveFrame& frame, CellCoord& target) {
    const int32_t r0 = frame.r0;
    const int32_t c0 = frame.c0;
    // The row is settled first because the allowed columns depend on whether that row is shifted.
    target.row = std::min(std::max(target.row, r0 - 1), r0 + 1);
    if (target.row == r0) {
        target.col = std::min(std::max(target.col, c0 - 1), c0 + 1);
    } else if (frame.shifted(target.row)) {
        target.col = std::min(std::max(target.col, c0 - 1), c0);
    } else {
        target.col = std::min(std::max(target.col, c0), c0 + 1);
    }
    // The board limits come last, so a row pulled back from beyond the edge keeps the column
    // chosen for the row it came from.
    target.row = std::min(std::max(target.row, 0), frame.lowest);
    target.col = std::min(std::max(target.col, 0), frame.lastColumn);
}

// The web's direction, as its pictures number them, towards the neighbouring target.
int32_t webDirectionTo(const MoveFrame& frame, const CellCoord& target) {
    // The numbers are 0 right, 1 lower left, 2 lower right, 3 left, 4 upper right and 5 upper
    // left. A target on the spider's own cell gives 0.
    if (target.row == frame.r0) {
        return target.col < frame.c0 ? 3 : 0;
    }
    const bool leftOne =
        frame.shifted(target.row) ? target.col == frame.c0 - 1 : target.col == frame.c0;
    if (target.row < frame.r0) {
        return leftOne ? 5 : 4;
    }
    return leftOne ? 1 : 2;
}

} // namespace

Spider::Spider(Game* game, const CellCoord& cell)
    : m_game(game), m_services(game->getServices()), m_position(cell), m_target(cell),
      m_carried(drawColour(game)), m_hiddenCell(cell) {}

Spider::~Spider() {
    // The copy keeps every animation alive through both calls, while the member list is already
    // empty.
    const std::vector<RefPtr<SpiderAnimation>> running = m_animations;
    m_animations.clear();
    for (const RefPtr<SpiderAnimation>& animation : running) {
        animation->forgetSpider();
        m_services->removeUpdateHandler(animation.get());
    }
}

void Spider::startAnimation(SpiderAnimation* animation) {
    m_animations.push_back(RefPtr<SpiderAnimation>(animation));
    m_services->addUpdateHandler(animation);
}

void Spider::finishAnimation(SpiderAnimation* animation) {
    // Erasing the entry may drop the last reference, and the pointer is still needed for the
    // removal below.
    const RefPtr<SpiderAnimation> keep(animation);
    const auto found = std::find_if(
        m_animations.begin(), m_animations.end(),
        [animation](const RefPtr<SpiderAnimation>& held) { return held.get() == animation; });
    if (found != m_animations.end()) {
        m_animations.erase(found);
    }
    m_services->removeUpdateHandler(animation);
}

void Spider::move(int32_t direction) {
    if (m_busy != 0) {
        return;
    }
    const Board* board = m_game->getBoard();
    // The lowest usable row rises with the ceiling: 14 rows with a shift of 2 give row 11.
    const MoveFrame frame{board, m_position.row, m_position.col,
                          board->getRows() - 1 - board->getCeilingShift(), board->getColumns() - 1};
    // Starting from the present target rather than the spider's cell lets repeated moves walk
    // round its neighbours.
    CellCoord target = m_target;
    m_progress = 0.0f;
    for (int32_t step = 0; step < kMaxMoveSteps; ++step) {
        if (!stepTarget(frame, direction, target)) {
            return;
        }
        keepBeside(frame, target);
        // With the spider at (5, 3) and the target at (5, 4), left first lands on the spider;
        // above the lowest row a second step then reaches (5, 2).
        if (target != m_position) {
            break;
        }
        const bool atEdge = (direction == kLeft && target.col == 0) ||
                            (direction == kRight && target.col == frame.lastColumn) ||
                            (direction == kUp && target.row == 0) || target.row == frame.lowest;
        if (atEdge) {
            break;
        }
    }
    m_target = target;
    m_webDirection = webDirectionTo(frame, target);
    m_frame = 0;
}

bool Spider::startCarry() {
    if (m_target == m_position || m_busy != 0) {
        return false;
    }
    BoardCell* cell = m_game->getBoard()->cellAt(m_target.row, m_target.col);
    if (cell == nullptr) {
        return false;
    }
    cell->hidden = 1;
    // Kept apart from m_target, which moveTo may change during a carry; abortCarry still has to
    // uncover this cell.
    m_hiddenCell = m_target;
    m_taken = cell->isOccupied() ? cell->desc : m_carried;
    m_busy = 1;
    return true;
}

void Spider::abortCarry() {
    if (BoardCell* cell = m_game->getBoard()->cellAt(m_hiddenCell.row, m_hiddenCell.col)) {
        cell->hidden = 0;
    }
    m_taken = BloopDesc();
    m_busy = 0;
    m_target = m_position;
    m_frame = 0;
    m_progress = 0.0f;
}

void Spider::completeCarry() {
    Board* board = m_game->getBoard();
    if (m_busy == 0) {
        return;
    }
    // Things may have changed since startCarry: moveTo sets the target to the spider's cell, and a
    // pressed ceiling can leave the target below the last usable row.
    if (m_target == m_position || m_target.row >= board->getRows() - board->getCeilingShift() ||
        m_game->isEnded()) {
        abortCarry();
        return;
    }
    const BoardCell* spiderCell = board->cellAt(m_position.row, m_position.col);
    const BoardCell* targetCell = board->cellAt(m_target.row, m_target.col);
    if (spiderCell == nullptr || targetCell == nullptr) {
        abortCarry();
        return;
    }

    // Both pieces are copied, since the addPiece calls below write to the cells these pointers
    // lead to.
    const BloopDesc spiderPiece = spiderCell->desc;
    BloopDesc taken = targetCell->desc;
    const bool putDown = taken.isEmpty();
    // With nothing to take, the spider puts its carried piece down on the cell it leaves and draws
    // a new one.
    if (putDown) {
        taken = m_carried;
        m_carried = drawColour(m_game);
    }
    const CellCoord old = m_position;
    board->beginUpdate();
    board->addPiece(old, taken);
    board->addPiece(m_target, spiderPiece);
    m_position = m_target;

    int32_t earned = 0;
    std::vector<int32_t> drops;
    // The group is looked up at the cell the spider left, where the piece just placed may have
    // completed it.
    BloopGroup* group = board->cellAt(old.row, old.col)->group;
    if (group != nullptr && group->size() >= kMinSwapGroup) {
        earned = transportScore(group->size());
        board->clearVisited();
        Board::GroupList loose;
        // The neighbours are gathered while the group is still on the board; once it is removed it
        // can no longer lead to them.
        board->connectedGroups(loose, group);
        m_game->transportGroup(group);
        board->removeGroup(group);
        m_game->playSound(kSoundTransport, kSoundTransportAlt, kOrigin);
        drops = dropUnhung(loose);
        int32_t dropped = 0;
        for (const int32_t n : drops) {
            // Each drop scores by itself but the fanfare goes by the sum: drops of 3 and 2 add 90
            // and 40 points, and 5 pieces play the full one.
            earned += dropScore(n);
            dropped += n;
        }
        if (dropped >= 3) {
            m_game->playSound(kSoundFanfareFull, kSoundFanfareFullAlt, kOrigin);
        } else if (dropped > 0) {
            m_game->playSound(kSoundFanfareShort, kSoundFanfareShortAlt, kOrigin);
        }
    }
    board->endUpdate();
    m_points += earned;
    m_taken = BloopDesc();
    m_busy = 0;

    if (board->getPieceCount() == board->countOfKind(BloopDesc::kSpider)) {
        m_game->win();
    }
    // The danger comes last: a full bar presses the ceiling and may move
    // the spider, which must find the board already changed.
    if (putDown) {
        m_game->addDanger(kPutDownDanger);
    }
    for (const int32_t n : drops) {
        m_game->addDanger(static_cast<float>(dropDanger(n)));
    }
}

void Spider::moveTo(const CellCoord& cell) {
    Board* board = m_game->getBoard();
    const BoardCell* current = board->cellAt(m_position.row, m_position.col);
    // Copied before the removal. An absent or empty cell yields a plain spider piece, so there is
    // something to place.
    const BloopDesc piece = current != nullptr && current->isOccupied()
                                ? current->desc
                                : BloopDesc(BloopDesc::kSpider, 0);
    board->removePiece(m_position);
    board->addPiece(cell, piece);
    m_position = cell;
    m_target = cell;
}

std::vector<int32_t> Spider::dropUnhung(Board::GroupList& loose) {
    Board* board = m_game->getBoard();
    board->detachFloating(loose);
    std::vector<int32_t> sizes;
    for (BloopGroup* fallen : loose) {
        // Read before removeGroup, after which the group may be gone, while colourGone still needs
        // the kind.
        const uint8_t kind = fallen->getKind();
        // Spider groups stay on the board and add no size, so they bring neither points nor a
        // danger change.
        if (kind == BloopDesc::kSpider) {
            continue;
        }
        sizes.push_back(fallen->size());
        m_game->dropGroup(fallen);
        board->removeGroup(fallen);
        m_game->colourGone(kind);
    }
    return sizes;
}

void Spider::climb(const CellCoord& cell) {
    // moveTo overwrites m_position, and the search below starts from the old cell.
    const CellCoord left = m_position;
    moveTo(cell);
    Board* board = m_game->getBoard();
    board->beginUpdate();
    // Each piece around the left cell, with all it touches, is a part of
    // the board that may have hung from the spider alone. A part that
    // still holds a spider hangs from it and stays whatever the top row
    // does; the others fall unless they reach row 0.
    board->clearVisited();
    BloopGroup* around[6];
    board->neighbourGroups(left.row, left.col, around, 0);
    Board::GroupList loose;
    for (BloopGroup* start : around) {
        // A visited neighbour already belongs to a part gathered from an earlier one, so each part
        // is judged once.
        if (start == nullptr || start->isVisited()) {
            continue;
        }
        start->setVisited(true);
        Board::GroupList part(1, start);
        // The list grows while it is walked, so the loop uses an index and reads the size afresh;
        // iterators would not survive the growth.
        for (size_t i = 0; i < part.size(); ++i) {
            board->collectAdjacentGroups(part, part[i]);
        }
        const bool held = std::any_of(part.begin(), part.end(), [](const BloopGroup* group) {
            return group->getKind() == BloopDesc::kSpider;
        });
        if (!held) {
            loose.insert(loose.end(), part.begin(), part.end());
        }
    }
    // The returned sizes are not used: drops caused by a climb change neither the spider's points
    // nor, here, the danger.
    dropUnhung(loose);
    board->endUpdate();
    if (board->getPieceCount() == board->countOfKind(BloopDesc::kSpider)) {
        m_game->win();
    }
}
