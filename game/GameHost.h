#pragma once
// What the game model and the rules need from the screen that runs the game:
// the kind of game, the player, and the steps of the level and game flow. The
// game screen implements it; tests and the headless runner record the calls.
// Not owned by the game.

#include "records/GameTypeKey.h"

#include <cstdint>
#include <vector>

class Profile;
class ProgressStore;
class Spider;

class GameHost {
public:
    virtual ~GameHost() = default;
    virtual GameTypeKey getGameTypeKey() const = 0;
    // The player whose games are recorded, or null when there is none.
    virtual Profile* getCurrentProfile() = 0;
    // Where Puzzle and Journey keep the place a game can be continued from;
    // null keeps nothing.
    virtual ProgressStore* getProgressStore() { return nullptr; }
    // The board was cleared: the win sequence begins.
    virtual void levelWon() = 0;
    // Move on to the next level, or end the game as won when none follows.
    virtual void nextLevel() = 0;
    // The score qualifies for the high-score list.
    virtual void askHighScore(bool won) = 0;
    // The game is over and recorded: back to the menu.
    virtual void afterHighScore() = 0;
    // The saved progress moved on within a game (a level was cleared); a host
    // that keeps the player's files writes it soon.
    virtual void placeRecorded() {}
    // The loss sequence is over: the game ends as lost.
    virtual void gameOver() {}
    // The win sequence is over: the rules decide what follows the level.
    virtual void levelDone() {}
    // Shows the journey map with legs (1 to 5) travelled, from the three
    // pictures the rules added to the screen's group (asset ids); nextLevel
    // follows when the map closes. A host without pictures goes on at once.
    virtual void showJourneyMap(int32_t legs, int32_t mapImage, int32_t linesImage,
                                int32_t glowImage) {
        (void)legs;
        (void)mapImage;
        (void)linesImage;
        (void)glowImage;
        nextLevel();
    }
    // The level's picture is up and the fade-in is over: the game starts.
    virtual void beginPlay() {}
    // The cannon player's input goes (a tournament's final table is up).
    virtual void disableControl() {}
    // Shows the spider player's points; null takes the display off.
    virtual void showSpiderScore(Spider* spider) { (void)spider; }
    // Shows the tournament's table: each player's total, and per player one
    // score per round (-1 not played). nextPlayer (1-based) is announced by
    // its "Next Round" button, which leads to nextLevel; -1 shows the final
    // table, whose button leads to afterHighScore.
    virtual void showTournamentResults(const std::vector<int32_t>& totals,
                                       const std::vector<std::vector<int32_t>>& roundScores,
                                       int32_t nextPlayer) {
        (void)totals;
        (void)roundScores;
        (void)nextPlayer;
    }
};
