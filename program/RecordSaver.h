#pragma once
// The program's keeper of the player's records while it runs. A game's end
// (the game screen tells it through RecordKeeper) asks for a save; the save
// runs as an update handler of its own at the next pass of the main loop, so
// never inside a shot's resolution or a frame's drawing, and writes
// "HighScores.dat", "Profiles.dat" and "Progress.dat" at once, each through
// the atomic replace the quit uses. When a file cannot be written the player
// is told on the terminal at once and in a message box as soon as no screen
// switch is loading (the box would go under the screen it leads to), or once
// it has waited kMostBoxWaitMs for one that does not end. On the
// application's update list only while a save or a box waits. Main thread
// only.

#include "app/UpdateHandler.h"
#include "records/RecordKeeper.h"
#include "records/UserFile.h"

#include <cstdint>
#include <vector>

class Application;
class HighScoreTable;

// Writes the three record files: the table (null: none), the profile list and
// the progress store. What failed, each file with its reason; empty when all
// three were written.
std::vector<SaveFailure> saveRecordFiles(const HighScoreTable* table);

// The player's words for failures, on one short line: "Your scores could not
// be saved" and the files' names; the reasons go to the terminal.
String saveFailureText(const std::vector<SaveFailure>& failures);

// One line per failure on standard error, for a save whose window is gone.
void printSaveFailures(const std::vector<SaveFailure>& failures);

class RecordSaver : public UpdateHandler, public RecordKeeper {
public:
    // Far longer than any screen's loads take: a switch still loading then
    // may never end, and the player must still be told.
    static constexpr uint32_t kMostBoxWaitMs = 10000;

    // table: the run's high-score table, not owned.
    RecordSaver(Application* app, HighScoreTable* table);

    // RecordKeeper: the save waits for the next pass.
    void gameRecorded() override;
    // The save, then the box when one is due; off the list once both are done.
    void update(Application* app, uint32_t milliseconds) override;
    // Off the list with nothing written or shown: the quit writes every file
    // itself and tells the terminal.
    void stop();
    bool isWaiting() const { return m_waiting; }

private:
    Application* m_app;
    HighScoreTable* m_table;
    bool m_waiting = false;
    bool m_saveWanted = false;
    // The last save's failures, until their box is shown, and when (in the
    // milliseconds of update) that save ran.
    std::vector<SaveFailure> m_untold;
    uint32_t m_savedAt = 0;
};
