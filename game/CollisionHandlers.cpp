/*
 * Carries out a landing: changes the board, starts the animations and sounds, and reports score
 * and danger through the two delta pointers. Colour and wildcard landings finish at once: they
 * clear groups, drop what then hangs loose, settle the combo and call resolveShot. Rowbuilder and
 * stone landings only start their effect here and leave the rest to finalizers that run with the
 * animation. When a group is cleared, its neighbours must be gathered before it leaves the board,
 * because the search for loose pieces starts from them.
 */
#include "game/CollisionHandlers.h"

#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/RowbuilderFinalizer.h"
#include "game/Scoring.h"
#include "game/StoneFinalizer.h"
#include "game/TweenPath.h"

// The position in the list is the kind: 1 to 7 land as colours, 9 as a rowbuilder, 10 as a stone,
// 11 as a wildcard. Entries 0, 8 and 12 are null, so a caller that can meet those kinds has to
// test first.
const CollisionHandler CollisionHandlerTable[BloopDesc::kKindCount] = {
    nullptr,        landColorBloop, landColorBloop, landColorBloop, landColorBloop,
    landColorBloop, landColorBloop, landColorBloop, nullptr,        landRowbuilder,
    landStone,      landWildcard,   nullptr};

namespace {

constexpr uint32_t kRowbuilderMs = 400;
constexpr uint32_t kStoneMs = 800;
constexpr int kShakeFrames = 15;
const Vector3 kOrigin(0.0f, 0.0f, 0.0f);

// Drops every group of loose (already cut down to what hangs from nothing)
// but spider cells, and returns how many pieces fell.
int32_t dropLoose(Game* game, Board* board, const Board::GroupList& loose, int32_t* scoreDelta,
                  int32_t* dangerDelta) {
    GameStatsRecord& stats = game->getStats();
    int32_t dropped = 0;
    for (BloopGroup* group : loose) {
        const uint8_t kind = group->getKind();
        if (kind == BloopDesc::kSpider) {
            continue;
        }
        // Kind and size are read while the group is still on the board; both are needed after
        // removeGroup.
        const int32_t size = group->size();
        *scoreDelta += dropScore(size);
        *dangerDelta += dropDanger(size);
        // Counts groups here, not pieces, while landStone counts each neighbouring piece.
        stats.dropCount += 1;
        // Starts the fall before removeGroup, while the group is still whole.
        game->dropGroup(group);
        if (kind == BloopDesc::kSkull) {
            stats.skullDropCount += 1;
        }
        board->removeGroup(group);
        game->colourGone(kind);
        dropped += size;
    }
    return dropped;
}

// The combo goes up by one for a landing that drops anything, whether one piece or ten. A landing
// that drops nothing ends it, even if it cleared a group.
void finishDrops(Game* game, int32_t dropped) {
    if (dropped == 0) {
        game->endCombo();
    } else {
        game->setCombo(game->getCombo() + 1);
    }
    if (dropped >= 3) {
        game->playSound(kSoundFanfareFull, kSoundFanfareFullAlt, kOrigin);
    } else if (dropped > 0) {
        game->playSound(kSoundFanfareShort, kSoundFanfareShortAlt, kOrigin);
    }
}

// The rowbuilder and stone handlers do not call resolveShot themselves, so without a place on the
// update list the effect would not finish and the cannon would stay unloaded.
void addFinalizer(GameServices* services, Game* game, CollisionFinalizer* finalizer) {
    game->getBoard()->addListener(finalizer);
    services->addUpdateHandler(finalizer);
    game->addMover(finalizer);
}

} // namespace

void landColorBloop(int32_t* scoreDelta, int32_t* dangerDelta, GameServices*, Game* game,
                    BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition) {
    Board* board = game->getBoard();
    board->beginUpdate();
    board->addPiece(row, col, piece);
    // Read after addPiece, so the new piece is counted: landing beside a pair gives a group of
    // three.
    BloopGroup* group = board->cellAt(row, col)->group;
    *scoreDelta = 0;
    *dangerDelta = 1;

    if (group->size() < Board::kMinGroupSize) {
        game->playSound(kSoundStick, kSoundStickAlt, *soundPosition);
        game->endCombo();
        BoardCell* around[6];
        board->neighbours(row, col, around, 0);
        for (BoardCell* cell : around) {
            // Drawn before the test, so a piece that sticks uses six cosmetic numbers however many
            // neighbours it has.
            const float r = game->getCosmeticRandom()->nextFloat();
            if (cell != nullptr && cell->isOccupied()) {
                cell->desc.frame = r >= 0.5f ? 3 : 2;
            }
        }
        // This path leaves early and has to close the board update and resolve the shot itself.
        board->endUpdate();
        game->resolveShot();
        return;
    }

    const uint8_t kind = group->getKind();
    *scoreDelta += transportScore(group->size());
    board->clearVisited();
    Board::GroupList loose;
    // Collects the groups that touch this one while it is still in place. After the removal,
    // detachFloating cuts the list down to those that hang from nothing.
    board->connectedGroups(loose, group);
    game->transportGroup(group);
    board->removeGroup(group);
    game->colourGone(kind);
    game->playSound(kSoundTransport, kSoundTransportAlt, *soundPosition);

    board->detachFloating(loose);
    finishDrops(game, dropLoose(game, board, loose, scoreDelta, dangerDelta));
    board->endUpdate();
    game->resolveShot();
}

void landRowbuilder(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
                    BloopDesc, int32_t row, int32_t col, Vector3* soundPosition) {
    Board* board = game->getBoard();
    // Chosen once, outside the loop, so all the pieces sent out are of one kind.
    const BloopDesc rowPiece = game->chooseNextPiece(false);
    const Vector3 p0 = board->cellCentre(row, col);
    for (int32_t i = -2; i <= 2; ++i) {
        // Columns off the board are skipped: a landing in column 0 sends out pieces for columns 0,
        // 1 and 2 only.
        if (board->cellAt(row, col + i) == nullptr) {
            continue;
        }
        const RefPtr<TweenPath> path = RefPtr<TweenPath>::adopt(new TweenPath);
        path->addKeyFrame(kOrigin, Vector3(1.0f, 1.0f, 1.0f), 0.0f, 1.0f);
        // Offsets are relative to the landing cell's centre. With cells 64 units wide, i = -2 ends
        // 128 units to the left, after one full turn.
        path->addKeyFrame(Vector3(static_cast<float>(i) * Board::kCellSize, 0.0f, 0.0f),
                          Vector3(1.0f, 1.0f, 1.0f), 2.0f * PI, 1.0f);
        const RefPtr<OffboardBloopDesc> flight = RefPtr<OffboardBloopDesc>::adopt(
            new OffboardBloopDesc(rowPiece, path.get(), p0, true, kRowbuilderMs));
        game->addOffboard(flight.get());
        const RefPtr<RowbuilderFinalizer> finalizer = RefPtr<RowbuilderFinalizer>::adopt(
            new RowbuilderFinalizer(game, flight.get(), row, col, rowPiece));
        addFinalizer(services, game, finalizer.get());
    }
    game->playSound(kSoundRowbuilder, kSoundRowbuilderAlt, *soundPosition);
    *dangerDelta = 1;
    *scoreDelta = 0;
}

void landStone(int32_t* scoreDelta, int32_t* dangerDelta, GameServices* services, Game* game,
               BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition) {
    Board* board = game->getBoard();
    *scoreDelta = 0;
    *dangerDelta = 0;
    game->playSound(kSoundStick, kSoundStickAlt, *soundPosition);

    GameStatsRecord& stats = game->getStats();
    BoardCell* around[6];
    board->neighbours(row, col, around, 0);
    int32_t counted = 0;
    for (BoardCell* cell : around) {
        if (cell == nullptr || !cell->isOccupied()) {
            continue;
        }
        cell->desc.frame = 2;
        // The neighbours count as drops already, though they stay on the board until the shake is
        // over.
        stats.dropCount += 1;
        if (cell->desc.kind == BloopDesc::kSkull) {
            stats.skullDropCount += 1;
        }
        ++counted;
    }
    if (counted == 0) {
        game->endCombo();
    } else {
        // Goes up by one for the whole landing, whether one neighbour was hit or six.
        game->setCombo(game->getCombo() + 1);
    }

    MersenneTwister* cosmetic = game->getCosmeticRandom();
    const RefPtr<TweenPath> shake = RefPtr<TweenPath>::adopt(new TweenPath);
    for (int i = 0; i < kShakeFrames; ++i) {
        const float r1 = cosmetic->nextFloat();
        const float r2 = cosmetic->nextFloat();
        const float r3 = cosmetic->nextFloat();
        const float r4 = cosmetic->nextFloat();
        // Random numbers from 0 to 1 give offsets of -5 to 5 units, scales of 1 to 1.1 and turns
        // of up to pi / 16 either way. For example, r2 = 0.25 moves the stone 2.5 units to the
        // left. x and y share r1, so the stone keeps its proportions.
        shake->addKeyFrame(Vector3(r2 * 10.0f - 5.0f, r3 * 10.0f - 5.0f, 0.0f),
                           Vector3(1.0f + 0.1f * r1, 1.0f + 0.1f * r1, 1.0f),
                           r4 * PI / 8.0f - PI / 16.0f, 1.0f);
    }
    shake->addKeyFrame(kOrigin, Vector3(0.75f, 0.75f, 1.0f), 0.0f, 5.0f);

    const RefPtr<OffboardBloopDesc> stone = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(piece, shake.get(), board->cellCentre(row, col), true, kStoneMs));
    game->addOffboard(stone.get());
    const RefPtr<StoneFinalizer> finalizer =
        RefPtr<StoneFinalizer>::adopt(new StoneFinalizer(game, stone.get(), row, col));
    addFinalizer(services, game, finalizer.get());
    game->playSound(kSoundStoneRumble, kNoAlternateSound, *soundPosition);
}

void landWildcard(int32_t* scoreDelta, int32_t* dangerDelta, GameServices*, Game* game,
                  BloopDesc piece, int32_t row, int32_t col, Vector3* soundPosition) {
    Board* board = game->getBoard();
    BloopGroup* groups[6];
    board->neighbourGroups(row, col, groups, 0);
    *scoreDelta = 0;
    *dangerDelta = 1;

    // Pieces are added up by kind across all neighbouring groups, so two single pieces of one
    // colour on opposite sides make 2 and both go, each scored as its own group. A group that
    // fills two slots is added twice, but it has two pieces anyway and passes the test below
    // either way.
    int32_t sum[BloopDesc::kKindCount] = {};
    for (BloopGroup* group : groups) {
        if (group != nullptr && group->getKind() >= 1 && group->getKind() <= BloopDesc::kSkull) {
            sum[group->getKind()] += group->size();
        }
    }

    board->clearVisited();
    Board::GroupList loose;
    bool cleared = false;
    for (int slot = 0; slot < 6; ++slot) {
        BloopGroup* group = groups[slot];
        if (group == nullptr || group->getKind() < 1 || group->getKind() > BloopDesc::kSkull) {
            continue;
        }
        const uint8_t kind = group->getKind();
        // The Wildcard itself is the third piece.
        if (sum[kind] < Board::kMinGroupSize - 1) {
            continue;
        }
        *scoreDelta += transportScore(group->size());
        board->connectedGroups(loose, group);
        game->transportGroup(group);
        // The same group can fill several slots. The later ones are emptied before it is removed,
        // so the loop does not score it again or use it once it is gone.
        for (int later = slot + 1; later < 6; ++later) {
            if (groups[later] == group) {
                groups[later] = nullptr;
            }
        }
        board->removeGroup(group);
        game->colourGone(kind);
        cleared = true;
    }
    if (cleared) {
        game->playSound(kSoundTransport, kSoundTransportAlt, *soundPosition);
    }

    // If nothing was cleared, loose is empty, no piece falls and finishDrops ends the combo.
    board->detachFloating(loose);
    finishDrops(game, dropLoose(game, board, loose, scoreDelta, dangerDelta));

    // The wildcard is not put on the board here. It leaves with the groups it completed, or falls
    // if it completed none.
    const Vector3 centre = board->cellCentre(row, col);
    if (cleared) {
        game->spawnTransport(piece, centre);
    } else {
        game->spawnDrop(piece, centre);
    }
    game->resolveShot();
}
