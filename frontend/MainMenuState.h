#pragma once
// The screen between games (ScreenIds::kMainMenu): the player's choice of game
// (players, mode, difficulty and an optional fixed game number), the picture
// and controls of the main menu, its peeking pieces, its menu bar and the
// dialogs a game start may need. It keeps the three choice switches in
// agreement, decides how a game starts (offer to continue, or straight away)
// and hands a GameParams to the game screen.
//
// The program entry owns the one instance. The view, panel, switches and
// peeks are reference-counted; the dialogs and the menu-bar holder are plain
// objects this screen owns. The setters may be called before the first
// enter: they then only store, and enter applies the stored choice.

#include <cstdint>
#include <memory>

#include "app/GameState.h"
#include "assets/AssetGroup.h"
#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "game/GameMode.h"
#include "game/GameSettings.h"

class AssetManager;
class PuzzleSetInfo;
class BWComboMenuOption;
class BWControl;
class BWImageButton;
class BWLabel;
class BWPanel;
class BloopSet;
class ContinueGameDialog;
class CustomDifficultyDialog;
class GameNumberDialog;
class Graphics;
class HighScoreTable;
class MainAppMenu;
class MainMenuView;
class PeekBloopCollection;
class PeekBloopDispatcher;
class Preferences;
class Theme;
class TimerDisplay;
class TournamentSetupDialog;
struct GameParams;

class MainMenuState : public GameState {
public:
    // Modes the switches offer, one bit per mode; the player switch shows
    // only when a multiplayer mode is among them. The program starts with
    // kModesWithRules, every mode.
    static constexpr uint32_t kModesWithRules = (1u << GameModes::kCount) - 1;
    static void setPlayableModes(uint32_t mask);
    static uint32_t getPlayableModes();
    static bool isModePlayable(int mode);
    // Whether the puzzle editor may be opened from the menu.
    static void setEditorOffered(bool offered);
    static bool isEditorOffered();
    // The gear link's address (the build's by default); one the browser may
    // not be handed (empty, not http:// or https://) keeps the gear hidden.
    static const char* getGearUrl();
    static void setGearUrl(const char* url);
    // Whether the gear link has an address it may open.
    static bool hasGearUrl();

    explicit MainMenuState(Application* app);
    ~MainMenuState() override;

    void prepare(Application* app, void* argument) override;
    AssetGroup* getAssetGroup() override { return m_group.get(); }
    void enter(Application* app) override;
    void leave(Application* app) override;

    void setPlayers(int players);
    void setMode(int mode);
    void setDifficulty(int difficulty);
    int getPlayers() const { return m_settings.getPlayers(); }
    int getMode() const { return m_settings.getMode(); }
    int getDifficulty() const { return m_settings.getDifficulty(); }

    void startGame();
    void launch(bool continueSaved);
    // The next game, and only that one, uses number n.
    void setSeed(int n) { m_settings.setSeed(n); }
    int getLastSeed() const { return m_lastSeed; }
    void clearSeed() { m_settings.clearSeed(); }
    bool isSeedFixed() const { return m_settings.isSeedFixed(); }

    void setHighScores(HighScoreTable* table) { m_settings.setHighScores(table); }
    HighScoreTable* getHighScores() const { return m_settings.getHighScores(); }

    void showCustomDifficulty();
    void showGameNumberDialog();
    void showContinueDialog();
    void showGearLink();
    void hideGearLink();
    void updateMusicLabel();

    // The CRC of the current puzzle set, 0 without one (or unreadable).
    uint32_t currentPuzzleSetCrc();
    // The CRC of a set's file: a user file, else the package member of that
    // path; 0 without a set or a readable stream.
    static uint32_t puzzleSetCrc(AssetManager* assets, const PuzzleSetInfo* set);

    GameSettings& getSettings() { return m_settings; }
    MainMenuView* getView() const { return m_view.get(); }
    BWPanel* getPanel() const { return m_panel.get(); }
    BWComboMenuOption* getPlayerSwitch() const { return m_playerSwitch.get(); }
    BWComboMenuOption* getSingleModeSwitch() const { return m_singleModeSwitch.get(); }
    BWComboMenuOption* getMultiModeSwitch() const { return m_multiModeSwitch.get(); }
    BWComboMenuOption* getDifficultySwitch() const { return m_difficultySwitch.get(); }
    BWControl* getEditButton() const { return m_editButton.get(); }
    BWImageButton* getGearButton() const { return m_gearButton.get(); }
    BWLabel* getMusicLabel() const { return m_musicLabel.get(); }
    ContinueGameDialog* getContinueDialog() const { return m_continueDialog.get(); }
    CustomDifficultyDialog* getCustomDifficultyDialog() const { return m_customDialog.get(); }
    TournamentSetupDialog* getTournamentSetupDialog() const { return m_tournamentDialog.get(); }
    GameNumberDialog* getGameNumberDialog() const { return m_gameNumberDialog.get(); }
    // The holder of this visit's menu bar; null while the screen is not entered.
    MainAppMenu* getMainAppMenu() const { return m_menuBar.get(); }
    PeekBloopDispatcher* getPeekDispatcher() const { return m_peekDispatcher.get(); }

protected:
    // Hands the record to the game screen; a seam for tests.
    virtual void switchToGame(GameParams& params);

private:
    void buildPanel(Application* app);
    // The steps of buildPanel, each adding its controls to the panel in turn.
    void buildStartOptions(Theme* theme);
    void buildMusicLabel(Graphics* graphics, Preferences* preferences);
    void buildMultiModeSwitch(Theme* theme);
    void buildDifficultyAndEdit(Theme* theme);
    void buildGearButton(Theme* theme, Graphics* graphics, Preferences* preferences);
    bool controlsExist() const { return m_playerSwitch || m_singleModeSwitch; }

    Application* m_app;
    AssetGroupPtr m_group;
    MersenneTwister m_generator;
    GameSettings m_settings;
    RefPtr<MainMenuView> m_view;
    RefPtr<BWPanel> m_panel;
    RefPtr<BWComboMenuOption> m_playerSwitch;
    RefPtr<BWComboMenuOption> m_singleModeSwitch;
    RefPtr<BWComboMenuOption> m_multiModeSwitch;
    RefPtr<BWComboMenuOption> m_difficultySwitch;
    RefPtr<BWControl> m_editButton;
    std::unique_ptr<MainAppMenu> m_menuBar;
    uint8_t m_enteredOnce = 0;
    std::unique_ptr<CustomDifficultyDialog> m_customDialog;
    std::unique_ptr<TournamentSetupDialog> m_tournamentDialog;
    std::unique_ptr<ContinueGameDialog> m_continueDialog;
    std::unique_ptr<GameNumberDialog> m_gameNumberDialog;
    RefPtr<BWImageButton> m_gearButton;
    RefPtr<BloopSet> m_bloopSet;
    RefPtr<PeekBloopCollection> m_peekCollection;
    RefPtr<PeekBloopDispatcher> m_peekDispatcher;
    RefPtr<BWLabel> m_musicLabel;
    int32_t m_lastSeed = -1;
    RefPtr<TimerDisplay> m_timerDisplay;
};
