#pragma once
// What the pieces of the game screen ask of it while a game is played: the
// pause menu, the in-game menu bar, the cannon player's control, the
// high-score entry, the mulligan's Yes and the tournament tables. The game screen implements it;
// each holder keeps a back-reference that it does not own. Main thread only.

class Game;
class HighScoreEntryDialog;

class PlayCommands {
public:
    virtual ~PlayCommands() = default;
    // The pause menu comes up over a stopped game; nothing while it shows or
    // with no game.
    virtual void pause() = 0;
    // The pause menu goes and the game goes on; nothing unless it shows.
    virtual void resume() = 0;
    // The player abandons the game ("End Game"); a level the game has
    // already decided ends through what follows it instead.
    virtual void endGame() = 0;
    // Asks before taking back the last shot, or tells why it cannot be.
    virtual void requestMulligan() = 0;
    // The game is over and recorded: back to the menu.
    virtual void afterHighScore() = 0;
    // The entry dialog's handler is done with it: the screen lets it go.
    virtual void dropEntryDialog(HighScoreEntryDialog* dialog) = 0;
    // The game being played now, or null; a handler made for another game
    // does nothing.
    virtual Game* getGame() const = 0;
    // The screen's one count of the mouse capture, taken or given back at
    // most once each way: a table that needs the pointer gives it back while
    // it shows and takes it again after.
    virtual void takeCapture() = 0;
    virtual void dropCapture() = 0;
};
