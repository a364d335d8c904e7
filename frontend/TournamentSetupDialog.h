#pragma once
// The "Tournament Setup" dialog the main menu shows before a Tournament:
// how many players take part (2 to 8) and how many rounds they play (1 to
// 4). The numbers follow the spinners at once and last for one visit of the
// main menu, which makes a new holder (2 players, 3 rounds) on every entry
// and reads the numbers whenever it launches a game. "Play" closes the
// dialog, then launches; "Cancel" only closes it.
//
// Owned by the main menu; the holder owns its dialog. The menu is not owned.

#include "core/RefPtr.h"
#include "ui/PanelHolder.h"

#include <cstdint>

class Application;
class BWButton;
class BWDialog;
class BWSpinner;
class MainMenuState;

class TournamentSetupDialog : public PanelHolder {
public:
    static constexpr int32_t kDefaultPlayers = 2;
    static constexpr int32_t kDefaultRounds = 3;

    TournamentSetupDialog(Application* app, MainMenuState* owner);
    ~TournamentSetupDialog() override;

    int32_t getPlayers() const { return m_players; }
    int32_t getRounds() const { return m_rounds; }

    BWDialog* getDialog() const { return m_dialog.get(); }
    BWSpinner* getPlayersSpinner() const { return m_playersSpinner; }
    BWSpinner* getRoundsSpinner() const { return m_roundsSpinner; }
    BWButton* getPlayButton() const { return m_playButton; }
    BWButton* getCancelButton() const { return m_cancelButton; }

private:
    // Where its two buttons are.
    void traceShown() override;

    RefPtr<BWDialog> m_dialog;
    int m_players = kDefaultPlayers;
    int m_rounds = kDefaultRounds;
    // Held by the dialog's control list.
    BWSpinner* m_playersSpinner = nullptr;
    BWSpinner* m_roundsSpinner = nullptr;
    BWButton* m_playButton = nullptr;
    BWButton* m_cancelButton = nullptr;
};
