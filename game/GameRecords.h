#pragma once
// What every mode that keeps records does when its game ends, won, lost or
// abandoned: the game goes into the current player's profile, then, for the
// modes that can be continued, the place to continue from goes into the
// host's saved progress, and then a score that makes the high-score list is
// offered to the player. It ends in GameHost::askHighScore or
// GameHost::afterHighScore.

#include "records/GameTypeKey.h"

#include <cstdint>

class Game;
class GameHost;
class HighScoreList;

// A continuable game's place in the saved progress: the record of (key,
// extra) gets the level (or puzzle index) and the score that level began
// with. A won game has nothing left to continue and stores (0, 0).
struct SavedPlace {
    GameTypeKey key;
    int32_t extra = 0;
    int32_t level = 0;
    int32_t score = 0;
};

// place: null for the modes that save no progress. list: null when the game
// type has no high-score list.
void recordEndedGame(Game* game, GameHost* host, HighScoreList* list, bool won,
                     const SavedPlace* place);

// A continuable game cleared a level with another to follow: the place moves
// on at once to that level (place.level) with the score it begins with, and
// the host is told (GameHost::placeRecorded), so that a session lost before
// the game's end keeps every level cleared in it.
void recordClearedLevel(GameHost* host, const SavedPlace& place);
