/*
 * Moves a tournament from one turn to the next by passing ownership along. show fills m_results;
 * from there close ends the game, or announceNextPlayer puts m_nextPlayerBox in its place, and
 * beginNextTurn then asks the host for the next level. Whatever was just clicked moves to a
 * retired pointer, since deleting it would destroy the button still running its click.
 */
#include "gameview/TournamentTables.h"

#include "game/GameHost.h"
#include "gameview/TournamentResultsDialog.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/MessageDialog.h"

TournamentTables::TournamentTables(Application* app, GameHost* host, PlayCommands* screen)
    : m_app(app), m_host(host), m_screen(screen) {}

// Defined here because deleting through the unique_ptrs needs the complete dialog types, which the
// header only declares.
TournamentTables::~TournamentTables() = default;

void TournamentTables::drop() {
    m_results.reset();
    m_nextPlayerBox.reset();
    m_retiredResults.reset();
}

void TournamentTables::show(ScreenVisit* visit, const std::vector<int32_t>& totals,
                            const std::vector<std::vector<int32_t>>& roundScores,
                            int32_t nextPlayer) {
    // The old table must go before the new one shows; otherwise its leaving would take the mouse
    // back after the new one had freed it.
    drop();
    m_visit = RefPtr<ScreenVisit>(visit);
    m_results.reset(
        new TournamentResultsDialog(m_app, this, m_visit.get(), totals, roundScores, nextPlayer));
    m_results->show();
}

void TournamentTables::close(TournamentResultsDialog* dialog) {
    // After a first click m_results is empty, so a second click on the same button ends here.
    if (dialog != m_results.get()) {
        return;
    }
    // The button that called is the dialog's: it goes after the click.
    std::unique_ptr<TournamentResultsDialog> closing = std::move(m_results);
    closing->hide();
    // The dialog is already out of m_results and held by the local pointer, so a drop made by the
    // host during this call cannot delete it.
    m_host->afterHighScore();
    m_retiredResults = std::move(closing);
}

void TournamentTables::announceNextPlayer(TournamentResultsDialog* dialog, int32_t nextPlayer) {
    if (dialog != m_results.get()) {
        return;
    }
    m_nextPlayerBox.reset(new MessageDialog(m_app, "Next Player",
                                            NextTourneyRoundHandler::messageFor(nextPlayer),
                                            MessageDialog::kFirstButton));
    const RefPtr<BWEventHandler> begin =
        RefPtr<BWEventHandler>::adopt(new BeginRound(this, m_visit.get()));
    m_nextPlayerBox->getFirstButton()->addEventHandler(begin.get());
    m_nextPlayerBox->show();
    std::unique_ptr<TournamentResultsDialog> closing = std::move(m_results);
    closing->hide();
    m_retiredResults = std::move(closing);
}

void TournamentTables::beginNextTurn() {
    if (m_nextPlayerBox.get() == nullptr) {
        return;
    }
    // Emptying m_nextPlayerBox before nextLevel makes a repeated "Ok" do nothing, and keeps a show
    // or drop made by the host from deleting the box in mid-click.
    m_retiredBox = std::move(m_nextPlayerBox);
    m_retiredBox->hide();
    m_host->nextLevel();
}
