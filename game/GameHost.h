#pragma once
// What the game model and the rules need from the screen that runs the game:
// the kind of game, the player, and the steps of the level and game flow. The
// game screen implements it; tests and the headless runner record the calls.
// Not owned by the game.

#include "records/GameTypeKey.h"

class AssetGroup;
class Profile;

class GameHost {
public:
    virtual ~GameHost() = default;
    virtual GameTypeKey getGameTypeKey() const = 0;
    // The player whose games are recorded, or null when there is none.
    virtual Profile* getCurrentProfile() = 0;
    // The board was cleared: the win sequence begins.
    virtual void levelWon() = 0;
    // Move on to the next level, or end the game as won when none follows.
    virtual void nextLevel() = 0;
    // The score qualifies for the high-score list.
    virtual void askHighScore(bool won) = 0;
    // The game is over and recorded: back to the menu.
    virtual void afterHighScore() = 0;
    // The loss sequence is over: the game ends as lost.
    virtual void gameOver() {}
    // The win sequence is over: the rules decide what follows the level.
    virtual void levelDone() {}
    // The level's picture is up and the fade-in is over: the game starts.
    virtual void beginPlay() {}
    // The screen's background group is now this one (the screen owns it);
    // the group it held before is retired by the screen.
    virtual void setBackgroundGroup(AssetGroup* group) { (void)group; }
};
