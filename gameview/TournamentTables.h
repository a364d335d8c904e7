#pragma once
// The game screen's tables between a tournament's turns: the results table
// with its "Back To Menu" or "Next Round" button, and the "Next Player"
// message that follows a "Next Round". A table gives the screen's hold of the
// mouse back while it shows and takes it again after, through the screen's
// PlayCommands.
//
// One instance lives as long as the game screen and owns what it shows; the
// table or message whose button is still in its click is kept until the next
// one comes, or until drop. "Back To Menu" tells the host afterHighScore and
// the message's "Ok" tells it nextLevel. The application, the host and the
// screen are not owned. Main thread only.

#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"

#include <cstdint>
#include <memory>
#include <vector>

class Application;
class GameHost;
class MessageDialog;
class PlayCommands;
class TournamentResultsDialog;

class TournamentTables {
public:
    TournamentTables(Application* app, GameHost* host, PlayCommands* screen);
    ~TournamentTables();
    TournamentTables(const TournamentTables&) = delete;
    TournamentTables& operator=(const TournamentTables&) = delete;

    // Shows a table over whatever came before it between turns; its buttons
    // do nothing once visit is dead. Arguments as GameHost::showTournamentResults.
    void show(ScreenVisit* visit, const std::vector<int32_t>& totals,
              const std::vector<std::vector<int32_t>>& roundScores, int32_t nextPlayer);
    // The table's buttons: "Back To Menu" ends the game; "Next Round" names
    // the next player in a message, whose "Ok" starts the turn. A dialog that
    // is no longer the one showing changes nothing.
    void close(TournamentResultsDialog* dialog);
    void announceNextPlayer(TournamentResultsDialog* dialog, int32_t nextPlayer);
    void beginNextTurn();
    // The table and the message go, shown or not.
    void drop();

    // The screen the tables show over, whose mouse capture a table gives
    // back while it shows.
    PlayCommands* getScreen() const { return m_screen; }
    // The table, or the message after it, while one shows; else null.
    TournamentResultsDialog* getResults() const { return m_results.get(); }
    MessageDialog* getNextPlayerBox() const { return m_nextPlayerBox.get(); }
    // The visit of the table shown last; null before the first.
    ScreenVisit* getVisit() const { return m_visit.get(); }

private:
    Application* m_app;
    GameHost* m_host;
    PlayCommands* m_screen;
    RefPtr<ScreenVisit> m_visit;
    std::unique_ptr<TournamentResultsDialog> m_results;
    std::unique_ptr<MessageDialog> m_nextPlayerBox;
    // The table or message whose button is still in its click; freed with
    // the next one, or when the screen is left.
    std::unique_ptr<TournamentResultsDialog> m_retiredResults;
    std::unique_ptr<MessageDialog> m_retiredBox;
};
