#pragma once
// The program's keeper of the player's records while it runs. A game's end
// (the game screen tells it through RecordKeeper) asks for a save; the save
// runs as an update handler of its own at the next pass of the main loop, so
// never inside a shot's resolution or a frame's drawing, and writes
// "HighScores.dat", "Profiles.dat" and "Progress.dat" at once, each through
// the atomic replace the quit uses. When a file cannot be written the player
// is told in a message box while the window is up, and on the terminal. On
// the application's update list only while a save waits. Main thread only.

#include "app/UpdateHandler.h"
#include "records/RecordKeeper.h"
#include "records/UserFile.h"

#include <vector>

class Application;
class HighScoreTable;

// Writes the three record files: the table (null: none), the profile list and
// the progress store. What failed, each file with its reason; empty when all
// three were written.
std::vector<SaveFailure> saveRecordFiles(const HighScoreTable* table);

// The player's words for failures: "Your scores could not be saved." and a
// line per file, its name and its reason.
String saveFailureText(const std::vector<SaveFailure>& failures);

// One line per failure on standard error, for a save whose window is gone.
void printSaveFailures(const std::vector<SaveFailure>& failures);

class RecordSaver : public UpdateHandler, public RecordKeeper {
public:
    // table: the run's high-score table, not owned.
    RecordSaver(Application* app, HighScoreTable* table);

    // RecordKeeper: the save waits for the next pass.
    void gameRecorded() override;
    // The save, then off the list.
    void update(Application* app, uint32_t milliseconds) override;
    // Off the list with nothing written: the quit writes every file itself.
    void stop();
    bool isWaiting() const { return m_waiting; }

private:
    Application* m_app;
    HighScoreTable* m_table;
    bool m_waiting = false;
};
