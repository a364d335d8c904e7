#pragma once
// The game screen (ScreenIds::kGame): prepared with a GameParams record by the screen
// that starts a game, it builds the rules, the level's Game, the composite
// piece set and the background load; on entry it builds the HUD view, the
// board view with its layer slots, the input handler and the pause menu, and
// fades the level in; it runs pausing, resuming, the mulligan and the flow at
// the end of the level, and returns to the main menu when the game
// is over.
//
// One instance exists for the whole run. It owns the game with its effects,
// the game's services, its asset groups (through ScreenAssetGroups), the pause
// menu and the tournament tables; the high-score table is shared and not owned. Each visit has a
// ScreenVisit token: the handlers the screen starts without holding them stop once it is dead. Main
// thread only. When a level's play begins it writes "NS play 4" to the program's trace.

#include "app/GameState.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "game/GameHost.h"
#include "game/PuzzleSetSource.h"
#include "gameview/AppGameServices.h"
#include "gameview/PlayCommands.h"
#include "gameview/ScreenAssetGroups.h"
#include "gameview/ScreenVisit.h"
#include "gameview/TournamentTables.h"
#include "records/GameTypeKey.h"

#include <cstdint>
#include <memory>
#include <vector>

class AimerLayer;
class BloopMood;
class BloopSet;
class BoardView;
class BoardViewLayer;
class BrightenFader;
class Game;
class GameMenu;
class GameView;
class HelpMenuFactory;
class GameplayControl;
class BWEventHandler;
class HighScoreEntryDialog;
class HighScoreList;
class HighScoreTable;
class MapDisplay;
class MessageDialog;
class OffboardBloopLayer;
class ParticleEffects;
class ParticleLayer;
class PauseMenu;
class PlayerWidgetLayer;
class RecordKeeper;
class Rules;
class Spider;
class SpiderRules;
class SpiderScoreDisplay;
class TimerDisplay;
class UpdateHandler;
struct GameParams;

class GameplayState : public GameState, public GameHost, public PlayCommands {
public:
    // The board view's slots as the screen fills them.
    static constexpr uint32_t kBackgroundSlot = 0;
    static constexpr uint32_t kIncomingBackgroundSlot = 1;
    static constexpr uint32_t kVeilSlot = 2;
    static constexpr uint32_t kWebSlot = 3;
    static constexpr uint32_t kDeadzoneSlot = 4;
    static constexpr uint32_t kPiecesSlot = 5;
    static constexpr uint32_t kSpiderSlot = 6;
    static constexpr uint32_t kAimerSlot = 7;
    static constexpr uint32_t kPressSlot = 8;
    static constexpr uint32_t kOffboardSlot = 9;
    static constexpr uint32_t kWidgetSlot = 10;
    static constexpr uint32_t kParticleSlot = 11;

    explicit GameplayState(Application* app);
    ~GameplayState() override;

    void setHighScores(HighScoreTable* table) { m_highScores = table; }
    // Where the bar's About and Help commands come from; not owned. Without
    // one both items are greyed.
    void setHelpMenuFactory(HelpMenuFactory* factory) { m_helpFactory = factory; }
    HelpMenuFactory* getHelpMenuFactory() const { return m_helpFactory; }
    // Told when a game ends (when its records are in, and again after the
    // high-score entry when one is asked) and when a cleared level moves the
    // saved place on; not owned. Without one the records wait for the quit.
    void setRecordKeeper(RecordKeeper* keeper) { m_recordKeeper = keeper; }
    // Where the package's puzzle sets are read from; empty (the default)
    // reads the asset manager's package. For screen tests, whose asset
    // manager has none.
    void setPackageOpener(const PackageStreamOpener& opener) { m_packageOpener = opener; }

    // argument: a const GameParams*; null ends the program.
    void prepare(Application* app, void* argument) override;
    AssetGroup* getAssetGroup() override { return m_groups.getOwnGroup(); }
    void enter(Application* app) override;
    void leave(Application* app) override;

    Game* getGame() const override { return m_game.get(); }
    ParticleEffects* getEffects() const { return m_effects.get(); }
    BoardView* getBoardView() const { return m_boardView.get(); }
    GameView* getGameView() const { return m_gameView.get(); }
    GameplayControl* getControl() const { return m_control.get(); }
    PauseMenu* getPauseMenu() const { return m_pauseMenu.get(); }
    GameMenu* getGameMenu() const { return m_gameMenu.get(); }
    TimerDisplay* getTimerDisplay() const { return m_timerDisplay.get(); }
    // The high-score entry while the screen holds it, else null.
    HighScoreEntryDialog* getEntryDialog() const { return m_entryDialog.get(); }
    // The mulligan question or the multiplayer notice, shown or hidden; null
    // before the first request of a visit.
    MessageDialog* getQuestion() const { return m_question.get(); }
    AssetGroup* getBackgroundGroup() const { return m_groups.getBackgroundGroup(); }
    // The journey map while it shows, else null.
    MapDisplay* getJourneyMap() const { return m_map.get(); }
    Rules* getRules() const { return m_rules.get(); }
    // The track this game plays now; empty before the first entry.
    const String& getMusicPath() const { return m_musicPath; }
    ScreenVisit* getVisit() const { return m_visit.get(); }
    // The Spider mode's spider, else null.
    Spider* getSpider() const;
    // The spider player's points while they show, else null.
    SpiderScoreDisplay* getSpiderScore() const { return m_spiderScore.get(); }
    // The tournament table, or the "Next Player" message after it, while
    // one shows; else null.
    TournamentResultsDialog* getTournamentResults() const { return m_tables.getResults(); }
    MessageDialog* getNextPlayerBox() const { return m_tables.getNextPlayerBox(); }
    TournamentTables* getTournamentTables() { return &m_tables; }
    bool holdsCapture() const { return m_holdsCapture; }
    bool isPaused() const;

    // GameHost.
    GameTypeKey getGameTypeKey() const override { return m_key; }
    Profile* getCurrentProfile() override;
    ProgressStore* getProgressStore() override;
    void levelWon() override;
    void nextLevel() override;
    void askHighScore(bool won) override;
    // Tells the record keeper, outside a quit.
    void placeRecorded() override;
    // GameHost and PlayCommands alike.
    void afterHighScore() override;
    void beginPlay() override;
    void gameOver() override;
    void levelDone() override;
    void showJourneyMap(int32_t legs, int32_t mapImage, int32_t linesImage,
                        int32_t glowImage) override;
    void disableControl() override;
    void showSpiderScore(Spider* spider) override;
    void showTournamentResults(const std::vector<int32_t>& totals,
                               const std::vector<std::vector<int32_t>>& roundScores,
                               int32_t nextPlayer) override;

    // The program quits with a game still running (any quit: a key, a menu,
    // the window, a signal, the display lost): the rules record it through
    // the abandon path of "Abort Game", but no dialog or table shows and the
    // screen stays as it is; the caller saves and quits next. A game already
    // decided whose end the rules have not been told yet ends the same way;
    // a won level's bonuses still being counted are added first. A shown
    // high-score entry stores its score under the name in its box (or the
    // name it was offered with, or the list's default name). Nothing when no
    // game is being played.
    void abandonForQuit();
    // PlayCommands.
    void endGame() override;
    void pause() override;
    void resume() override;
    void requestMulligan() override;
    void dropEntryDialog(HighScoreEntryDialog* dialog) override;
    void takeCapture() override;
    void dropCapture() override;

protected:
    // The rules of the game the record asks for (createRules; a test may name its own).
    virtual RefPtr<Rules> makeRules(GameParams& params, const PuzzleSetChoice& puzzleSet);

private:
    void buildLayers(Application* app);
    void applyAimer(bool atResume);
    // True once for each Game: the caller then tells the rules of its end.
    bool takeEnd();
    // The high-score list of the game type being played; null without a table.
    HighScoreList* highScoreList();
    void destroyGame();
    // The next level's game takes the old one's place in every holder; the
    // old game goes last.
    void startNextLevel();
    void showQuestion(const String& title, const String& text, int flags, BWEventHandler* yes);
    // Hides and drops the question and the entry dialog.
    void takeDownDialogs();

    Application* m_app;
    AppGameServices m_services;
    ScreenAssetGroups m_groups;
    std::unique_ptr<Game> m_game;
    std::unique_ptr<ParticleEffects> m_effects;
    RefPtr<GameView> m_gameView;
    RefPtr<BoardView> m_boardView;
    RefPtr<Rules> m_rules;
    RefPtr<GameplayControl> m_control;
    RefPtr<BloopMood> m_mood;
    RefPtr<UpdateHandler> m_redrawPacer;
    RefPtr<BrightenFader> m_brightenFader;
    RefPtr<BloopSet> m_bloopSet;
    RefPtr<OffboardBloopLayer> m_offboardLayer;
    RefPtr<AimerLayer> m_aimerLayer;
    RefPtr<PlayerWidgetLayer> m_widgetLayer;
    RefPtr<ParticleLayer> m_particleLayer;
    // The rules as Spider rules in that mode; held through m_rules.
    SpiderRules* m_spiderRules = nullptr;
    RefPtr<SpiderScoreDisplay> m_spiderScore;
    // The tables between turns.
    TournamentTables m_tables;
    std::unique_ptr<PauseMenu> m_pauseMenu;
    std::unique_ptr<GameMenu> m_gameMenu;
    HelpMenuFactory* m_helpFactory = nullptr;
    RecordKeeper* m_recordKeeper = nullptr;
    // The journey map the screen shows; it goes when the screen is left.
    RefPtr<MapDisplay> m_map;
    HighScoreTable* m_highScores = nullptr;
    PackageStreamOpener m_packageOpener;
    GameTypeKey m_key;
    String m_musicPath;
    RefPtr<TimerDisplay> m_timerDisplay;
    std::unique_ptr<MessageDialog> m_question;
    RefPtr<HighScoreEntryDialog> m_entryDialog;

    RefPtr<ScreenVisit> m_visit;
    // The rules have been told that the current Game ended (lost, won with
    // no level to follow, or abandoned), so each Game tells them once: a
    // focus loss during the end sequences, an abandon between tournament
    // turns or a shot still in flight after the abandon ends nothing twice.
    bool m_endTold = false;
    // Set by abandonForQuit: the ends that follow ask the player nothing and
    // go nowhere.
    bool m_quitting = false;
    // The mouse capture is counted by the application: the screen holds at
    // most one count, whatever order pause, resume and leave come in.
    bool m_holdsCapture = false;
};
