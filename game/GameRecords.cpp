/*
 * Writes a finished game or a cleared level into the stores the host hands out. A store that is
 * null is skipped, but the end of a game still reaches one of the two high-score calls, while a
 * cleared level without a progress store returns before placeRecorded.
 */
#include "game/GameRecords.h"

#include "game/Game.h"
#include "game/GameHost.h"
#include "records/HighScoreList.h"
#include "records/Profile.h"
#include "records/ProgressStore.h"

void recordEndedGame(Game* game, GameHost* host, HighScoreList* list, bool won,
                     const SavedPlace* place) {
    Profile* profile = host->getCurrentProfile();
    if (profile != nullptr) {
        profile->recordGame(won, host->getGameTypeKey(), game->getScore());
    }
    ProgressStore* progress = host->getProgressStore();
    if (place != nullptr && progress != nullptr) {
        int32_t* record = progress->get(place->key, place->extra);
        record[0] = won ? 0 : place->level;
        record[1] = won ? 0 : place->score;
    }
    // A null list takes the same branch as a score too low for it.
    if (list != nullptr && list->qualifies(static_cast<uint32_t>(game->getScore()))) {
        host->askHighScore(won);
    } else {
        host->afterHighScore();
    }
}

void recordClearedLevel(GameHost* host, const SavedPlace& place) {
    ProgressStore* progress = host->getProgressStore();
    if (progress == nullptr) {
        return;
    }
    int32_t* record = progress->get(place.key, place.extra);
    record[0] = place.level;
    record[1] = place.score;
    host->placeRecorded();
}
