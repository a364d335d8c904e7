#pragma once
// Where a finished game's records go. The game screen tells it each time a
// game has ended (won, lost or abandoned) and its results are in the
// high-score table, the current profile and the progress store: at once, and
// again after the high-score entry when one shows, and each time a cleared
// level moves a game's saved place on. The program implements it by writing
// "HighScores.dat", "Profiles.dat" and "Progress.dat" soon after, at a pass
// of the main loop of their own, so that a session lost later (a kill, a
// crash, a power cut) keeps every game it finished. Not owned by the screens
// that tell it.

class RecordKeeper {
public:
    virtual ~RecordKeeper() = default;
    // The records changed with a game's end or a cleared level. Nothing is
    // written inside the call, which may come in the middle of a shot's
    // resolution.
    virtual void gameRecorded() = 0;
};
