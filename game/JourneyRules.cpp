/*
 * Runs the journey from a table indexed by m_level. The constructor picks the starting level,
 * fillBoard lays out its board, levelWon marks it cleared, levelDone saves the next place and
 * hands over to the host, and nextLevel moves on. The saved place depends on m_level,
 * m_levelStartScore and m_cleared together, so the calls must come in that order.
 */
#include "game/JourneyRules.h"

#include "core/Precondition.h"
#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameAssets.h"
#include "game/GameHost.h"
#include "game/GameRecords.h"
#include "records/ProgressStore.h"

#include <algorithm>
#include <cstdio>

namespace {

// Levels 14 to 17 share the same values; among them only the background picture and the track
// change.
const SingleGameRules::Difficulty kLevels[JourneyRules::kLevelCount] = {
    // danger, columns, rows, starting rows, skulls, shots
    {16, 8, 10, 4, 0, 75},   {15, 9, 10, 4, 0, 80},   {14, 10, 10, 4, 0, 85},
    {13, 13, 10, 5, 0, 100}, {12, 14, 10, 5, 0, 100}, {11, 15, 10, 5, 0, 100},
    {8, 16, 14, 8, 0, 150},  {8, 17, 14, 8, 0, 150},  {8, 16, 14, 8, 0, 150},
    {7, 14, 14, 8, 4, 200},  {7, 14, 14, 8, 5, 200},  {7, 15, 14, 8, 6, 200},
    {6, 15, 14, 9, 7, 230},  {6, 16, 14, 9, 8, 260},  {6, 17, 14, 9, 9, 300},
    {6, 17, 14, 9, 9, 300},  {6, 17, 14, 9, 9, 300},  {6, 17, 14, 9, 9, 300},
};

// Skull cells are drawn until enough are placed; every row of the table
// with skulls leaves at least 91 cells for at most 9 of them.
void scatterSkulls(Board* board, MersenneTwister* rng, int32_t startingRows, int32_t columns,
                   int32_t skulls) {
    int32_t placed = 0;
    while (placed < skulls) {
        const int32_t row = rng->nextInt(static_cast<uint32_t>(startingRows - 1));
        const int32_t column = rng->nextInt(static_cast<uint32_t>(columns - 1));
        const BoardCell* cell = board->cellAt(row, column);
        // A cell that already holds a skull is drawn again without being counted, so the skulls
        // end up in as many different cells as asked for.
        if (cell != nullptr && cell->desc.kind != BloopDesc::kSkull) {
            board->addPiece(row, column, BloopDesc(BloopDesc::kSkull, 0));
            ++placed;
        }
    }
}

} // namespace

const char* const JourneyRules::kMapImagePaths[kMapImageCount] = {
    "Images/journey/map.png",
    "Images/journey/lines.png",
    "Images/journey/lines_glow.png",
};

const char* const JourneyRules::kTrackPaths[kTrackCount] = {
    "BGM/Poppy Breeze.ogg", "BGM/Kelmora's Catch Of The Day.ogg", "BGM/Wexed Forest.ogg",
    "BGM/Tobo's Glide.ogg", "BGM/Bristly Pyramids.ogg",           "BGM/Rudy's City Diner.ogg",
};

const SingleGameRules::Difficulty& JourneyRules::levelValues(int32_t level) {
    bloopRequire(level >= 0 && level < kLevelCount, "a journey level outside the table");
    return kLevels[level];
}

String JourneyRules::backgroundPathOf(int32_t level) {
    bloopRequire(level >= 0 && level < kLevelCount, "a journey level outside the table");
    // The longest path, with level 17, takes 23 characters and the closing null, so it fits.
    char path[32];
    std::snprintf(path, sizeof(path), "Images/journey/bg%d.png", static_cast<int>(level));
    return String(path);
}

String JourneyRules::musicPathOf(int32_t level) {
    bloopRequire(level >= 0 && level < kLevelCount, "a journey level outside the table");
    // Integer division gives levels 0 to 2 the first track and 15 to 17 the last, index 5.
    return String(kTrackPaths[level / kLevelsPerLeg]);
}

JourneyRules::JourneyRules(const GameParams& params, GameHost* host)
    : m_title(SingleGameRules::numberTitle(params.seed)), m_key(params.getGameTypeKey()),
      m_continuing(params.continueGame) {
    ProgressStore* progress = host != nullptr ? host->getProgressStore() : nullptr;
    // When a continued game finds no store, m_continuing stays set, and fillBoard then sets the
    // score to the default 0: a plain new journey.
    if (m_continuing == 0 || progress == nullptr) {
        return;
    }
    const int32_t* saved = progress->get(m_key, 0);
    // A level the table does not hold cannot come from a game; it would
    // index the table, the pictures and the tracks out of bounds.
    if (saved[0] >= 0 && saved[0] < kLevelCount) {
        m_level = saved[0];
        m_savedScore = saved[1];
    }
}

void JourneyRules::addAssets(GameAssets* assets) {
    for (int32_t i = 0; i < kMapImageCount; ++i) {
        // The handles keep the order of kMapImagePaths, in which levelDone passes them to the
        // host.
        m_mapImages[i] = assets->addResource(String(kMapImagePaths[i]));
    }
}

SavedPlace JourneyRules::placeAt(int32_t level, int32_t score) const {
    SavedPlace place;
    place.key = m_key;
    place.level = level;
    place.score = score;
    return place;
}

// If level 4 began with 12000 and the score is now 15500, the place is (4, 12000) before the level
// is cleared and (5, 15500) after it.
SavedPlace JourneyRules::place(const Game* game) const {
    // After the last row of the table the journey goes on with that row.
    return m_cleared ? placeAt(std::min(m_level + 1, kLevelCount - 1), game->getScore())
                     : placeAt(m_level, m_levelStartScore);
}

void JourneyRules::levelDone(GameServices*, Game* game, GameHost* host) {
    // This score is also what the next level begins with; nextLevel does not set it, so it must be
    // stored here.
    m_levelStartScore = game->getScore();
    recordClearedLevel(host, placeAt(std::min(m_level + 1, kLevelCount - 1), m_levelStartScore));
    const int32_t cleared = m_level + 1;
    // Clearing level index 2 makes cleared 3 and shows the map for leg 1; index 14 shows leg 5. At
    // index 17 cleared is 18, which fails the second test, so the last row repeats without a map.
    if (cleared % kLevelsPerLeg == 0 && cleared < kLevelCount) {
        host->showJourneyMap(cleared / kLevelsPerLeg, m_mapImages[0], m_mapImages[1],
                             m_mapImages[2]);
        // On this path nextLevel is not requested here; that is left to the host once it has the
        // map.
        return;
    }
    host->nextLevel();
}

void JourneyRules::gameOver(GameServices*, Game* game, GameHost* host, HighScoreList* list,
                            bool won) {
    const SavedPlace saved = place(game);
    recordEndedGame(game, host, list, won, &saved);
}

void JourneyRules::gameAbandoned(GameServices* services, Game* game, GameHost* host,
                                 HighScoreList* list) {
    // The class name makes this a direct call, not a virtual one. An abandoned game is recorded as
    // lost, so its place is kept for continuing.
    JourneyRules::gameOver(services, game, host, list, false);
}

void JourneyRules::onDangerFull(GameServices*, Game* game, Board* board, MersenneTwister*) {
    SingleGameRules::pressCeiling(game, board);
}

void JourneyRules::fillBoard(Game* game, Board* board, MersenneTwister* rng) {
    // The saved score is restored for the first board only; clearing the flag keeps later boards
    // from resetting the running score.
    if (m_continuing != 0) {
        game->setScore(m_savedScore);
        m_levelStartScore = m_savedScore;
        m_continuing = 0;
    }
    const SingleGameRules::Difficulty& values = levelValues(m_level);
    for (int32_t row = 0; row < values.startingRows; ++row) {
        for (int32_t column = 0; column < board->getColumns(); ++column) {
            const uint8_t colour = static_cast<uint8_t>(rng->nextInt(BloopDesc::kColourCount) + 1);
            board->addPiece(row, column, BloopDesc(colour, 0));
        }
    }
    // Skulls come last because they replace coloured pieces already laid. Both steps draw from the
    // same generator, so changing their order would change the board a game number gives.
    scatterSkulls(board, rng, values.startingRows, values.columns, values.skulls);
}

void JourneyRules::nextLevel() {
    if (m_level + 1 < kLevelCount) {
        ++m_level;
    }
    // Reset even when the last row repeats, so that a game lost on the new board saves that
    // board's starting score and not the score at its end.
    m_cleared = false;
}
