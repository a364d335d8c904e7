#pragma once
// The tournament's table after a turn: over the blue background
// (kImageDialogBackdrop) and the header (kImageTournamentHeader), one row per
// player with the points of each round played and the total, in logical units
// between x 70 and 700, the header row at y 130 and a row every 35 units below
// it. Its button at (520, 450) reads "Next Round" while a round score is still
// to be played and a next player is given; it announces that player, and the
// message's "Ok" starts the next turn. Otherwise it reads "Back To Menu" and
// ends the game.
//
// The screen's tournament tables own the dialog they show, and the "Next
// Player" message after it; leaving the screen deletes either. The handlers
// hold the screen's visit and do nothing once it is over. Main thread only.

#include "core/RefPtr.h"
#include "core/String.h"
#include "gameview/ScreenVisit.h"
#include "ui/BWEventHandler.h"
#include "ui/PanelHolder.h"

#include <cstdint>
#include <vector>

class Application;
class BWButton;
class BWLabel;
class BWPanel;
class TournamentTables;

class TournamentResultsDialog : public PanelHolder {
public:
    static constexpr float kTableLeft = 70.0f;
    static constexpr float kTableRight = 700.0f;
    static constexpr float kHeaderTop = 130.0f;
    static constexpr float kRowStep = 35.0f;

    // Where each column starts and how wide it is, from the widths of the
    // labels in it (header first): every width is rounded to a whole unit,
    // the widest of a column counts, and the room left to x 700 is shared
    // out evenly (none when the labels are wider than the table).
    struct Columns {
        std::vector<float> x;
        std::vector<int32_t> width;
    };
    static Columns layoutColumns(const std::vector<std::vector<float>>& labelWidths);

    // roundScores: per player, one score per round; -1 not played (an empty
    // cell). nextPlayer: 1-based, or -1 for the final table. The buttons
    // tell tables, and nothing once visit is dead.
    TournamentResultsDialog(Application* app, TournamentTables* tables, ScreenVisit* visit,
                            const std::vector<int32_t>& totals,
                            const std::vector<std::vector<int32_t>>& roundScores,
                            int32_t nextPlayer);
    ~TournamentResultsDialog() override;

    // The player the button announces (1-based), or -1 when it goes back to
    // the menu.
    int32_t getNextPlayer() const { return m_nextPlayer; }
    BWButton* getButton() const { return m_button.get(); }
    // The labels in panel order: the header, then each player's row.
    const std::vector<RefPtr<BWLabel>>& getLabels() const { return m_labels; }

private:
    // The mouse the screen holds is free while the table shows.
    void afterJoin() override;
    void afterLeave() override;

    TournamentTables* m_tables;
    int32_t m_nextPlayer = -1;
    RefPtr<BWPanel> m_panel;
    RefPtr<BWButton> m_button;
    std::vector<RefPtr<BWLabel>> m_labels;
};

// "Next Round": the message that names the next player.
class NextTourneyRoundHandler : public BWEventHandler {
public:
    NextTourneyRoundHandler(TournamentTables* tables, TournamentResultsDialog* dialog,
                            int32_t nextPlayer, ScreenVisit* visit)
        : m_tables(tables), m_dialog(dialog), m_nextPlayer(nextPlayer), m_visit(visit) {}
    void onClick(Application* app, int mask) override;
    // "It is Player N's turn. Get ready!"
    static String messageFor(int32_t nextPlayer);

private:
    TournamentTables* m_tables;
    TournamentResultsDialog* m_dialog;
    int32_t m_nextPlayer;
    RefPtr<ScreenVisit> m_visit;
};

// "Ok" on the message: the next turn.
class BeginRound : public BWEventHandler {
public:
    BeginRound(TournamentTables* tables, ScreenVisit* visit) : m_tables(tables), m_visit(visit) {}
    void onClick(Application* app, int mask) override;

private:
    TournamentTables* m_tables;
    RefPtr<ScreenVisit> m_visit;
};
