#include "gameview/GameplayState.h"

#include "app/Application.h"
#include "app/ScreenIds.h"
#include "app/UpdateHandler.h"
#include "assets/AssetGroup.h"
#include "assets/AssetLoadHandler.h"
#include "assets/AssetManager.h"
#include "assets/BloopSet.h"
#include "assets/ImageCheck.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "game/BonusTally.h"
#include "game/Difficulty.h"
#include "game/Game.h"
#include "game/GameAssets.h"
#include "game/GameParams.h"
#include "game/LevelChange.h"
#include "game/RulesFactory.h"
#include "game/SpiderRules.h"
#include "gameview/AimerLayer.h"
#include "gameview/AutoRedraw.h"
#include "gameview/BGLoadHandler.h"
#include "gameview/BloopMood.h"
#include "gameview/BloopPressLayer.h"
#include "gameview/BoardView.h"
#include "gameview/BrightenFader.h"
#include "gameview/DarkenFader.h"
#include "gameview/DeadzoneLayer.h"
#include "gameview/FaderSlots.h"
#include "gameview/GameMenu.h"
#include "gameview/GameView.h"
#include "gameview/GameplayControl.h"
#include "gameview/HighScoreEntryDialog.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/MapDisplay.h"
#include "gameview/MulliganConfirmHandler.h"
#include "gameview/OffboardBloopLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/ParticleLayer.h"
#include "gameview/PauseMenu.h"
#include "gameview/PlayTimeLimit.h"
#include "gameview/PlayerWidgetLayer.h"
#include "gameview/SolidBackgroundLayer.h"
#include "gameview/SpiderLayer.h"
#include "gameview/SpiderScoreDisplay.h"
#include "gameview/TimerDisplay.h"
#include "gameview/effects/ParticleEffects.h"
#include "records/HighScoreTable.h"
#include "records/ProfileList.h"
#include "records/ProgressStore.h"
#include "records/RecordKeeper.h"
#include "settings/PrefBloopItem.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "sound/SoundPlayer.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWTextBox.h"
#include "ui/MessageDialog.h"
#include "ui/ProgramTrace.h"

#include <cstdio>

namespace {

constexpr int32_t kReservedWidth = 150;
constexpr int32_t kCheesyMagic = 101;
// The last piece kind of the chosen sheet, and of every sheet (the magic
// pieces and the spider) that a puzzle may place.
constexpr uint8_t kLastColourSheetKind = 8;
constexpr uint8_t kLastPuzzleKind = 12;
// The web behind the Spider mode's board.

const char* const kDefaultSheet = "Themes/default/Images/bloops_default.png";

// The screen's own group, where the rules add the pictures they draw.
class OwnGroupAssets : public GameAssets {
public:
    explicit OwnGroupAssets(AssetGroup* group) : m_group(group) {}
    int32_t addResource(const String& path) override { return m_group->add(path, false); }

private:
    AssetGroup* m_group;
};

// The set Puzzle mode plays, opened through the given opener, else through
// the asset manager's packages.
PuzzleSetChoice choosePuzzleSet(Preferences* prefs, AssetManager* manager,
                                const PackageStreamOpener& opener) {
    PuzzleSetChoice puzzleSet;
    if (prefs != nullptr && prefs->getCurrentPuzzleSet() != nullptr) {
        puzzleSet.path = prefs->getCurrentPuzzleSet()->getPath();
        puzzleSet.builtIn = prefs->getCurrentPuzzleSet()->isBuiltIn();
    }
    puzzleSet.openPackage = opener;
    if (!puzzleSet.openPackage) {
        puzzleSet.openPackage = [manager](const String& path) -> AssetIO* {
            return manager != nullptr ? manager->openStream(path) : nullptr;
        };
    }
    return puzzleSet;
}

// The sheet for the colours: the player's choice, or the default one when
// there is none.
void chooseColourSheet(Preferences* prefs, String& sheet, bool& builtIn) {
    if (prefs == nullptr || prefs->getSelectedBloopSet() == nullptr) {
        return;
    }
    sheet = prefs->getSelectedBloopSet()->getName();
    builtIn = prefs->getSelectedBloopSet()->isBuiltInImage();
    // An imported sheet that is gone or damaged falls back instead of failing the switch.
    if (builtIn || canDecodeImage(sheet)) {
        return;
    }
    sheet = String(kDefaultSheet);
    builtIn = true;
    for (const RefPtr<PrefBloopItem>& item : prefs->getBloopSets()) {
        if (item->isBuiltInImage()) {
            prefs->setSelectedBloopSet(item.get());
            break;
        }
    }
}

// The piece set: the chosen sheet for the colours, the built-in magic and
// spider sheets for the rest, queued in the group.
RefPtr<BloopSet> loadBloopSet(Preferences* prefs, AssetManager* manager, AssetGroup* group) {
    String sheet(kDefaultSheet);
    bool builtIn = true;
    chooseColourSheet(prefs, sheet, builtIn);
    const RefPtr<CompositeBloopSet> set = RefPtr<CompositeBloopSet>::adopt(new CompositeBloopSet);
    const RefPtr<BloopSet> colours =
        RefPtr<BloopSet>::adopt(new SingleImageBloopSet(manager, sheet, 8, builtIn));
    const RefPtr<BloopSet> magic = RefPtr<BloopSet>::adopt(
        new SingleImageBloopSet(manager, "Themes/default/Images/magic_default.png", 3, true));
    const RefPtr<BloopSet> spider = RefPtr<BloopSet>::adopt(
        new SingleImageBloopSet(manager, "Themes/default/Images/spider64x64.png", 1, true));
    set->setKindRange(colours.get(), 1, 8);
    set->setKindRange(magic.get(), 9, 11);
    set->setKind(spider.get(), 12);
    set->load(group);
    return set;
}

} // namespace

GameplayState::GameplayState(Application* app)
    : GameState(app, ScreenIds::kGame), m_app(app), m_services(app), m_groups(app),
      m_tables(app, this, this) {}

GameplayState::~GameplayState() {
    if (m_visit.get() != nullptr && m_visit->isAlive()) {
        leave(m_app);
    }
    destroyGame();
    m_rules = RefPtr<Rules>();
    m_bloopSet = RefPtr<BloopSet>();
    m_groups.release(true);
}

bool GameplayState::isPaused() const {
    return m_pauseMenu != nullptr && m_pauseMenu->isShown();
}

RefPtr<Rules> GameplayState::makeRules(GameParams& params, const PuzzleSetChoice& puzzleSet) {
    return createRules(params, this, puzzleSet);
}

void GameplayState::destroyGame() {
    // The screen shows no game while this one goes.
    std::unique_ptr<Game> game = std::move(m_game);
    game.reset();
    m_effects.reset();
}

Profile* GameplayState::getCurrentProfile() {
    return ProfileList::instance()->getCurrent();
}

ProgressStore* GameplayState::getProgressStore() {
    return ProgressStore::instance();
}

void GameplayState::prepare(Application* app, void* argument) {
    bloopRequire(argument != nullptr, "game screen prepared without its parameters");
    // A copy: Puzzle mode clears its continue flag when another set plays.
    GameParams params = *static_cast<const GameParams*>(argument);
    Preferences* prefs = app->getPreferences();
    AssetManager* manager = app->getAssetManager();

    destroyGame();
    m_spiderRules = nullptr;
    m_rules = RefPtr<Rules>();
    const PuzzleSetChoice puzzleSet = choosePuzzleSet(prefs, manager, m_packageOpener);
    m_rules = makeRules(params, puzzleSet);
    m_spiderRules = dynamic_cast<SpiderRules*>(m_rules.get());
    m_key = params.getGameTypeKey();

    m_game = std::make_unique<Game>(&m_services, this, m_rules.get(), params.seed, 0);
    // The game number: a script replays the same game without a window.
    ProgramTrace::write("game", static_cast<int>(params.seed));
    m_endTold = false;
    m_quitting = false;
    m_effects.reset(new ParticleEffects(app, m_game->getCosmeticRandom()));
    m_game->setEffects(m_effects.get());
    m_groups.fillOwnGroup([&](AssetGroup* own) {
        OwnGroupAssets assets(own);
        m_rules->addAssets(&assets);
        m_bloopSet = loadBloopSet(prefs, manager, own);
    });

    m_groups.loadFirst(m_rules->getBackgroundPath());
}

void GameplayState::buildLayers(Application* app) {
    Image* picture = m_groups.getPicture();
    BoardView* view = m_boardView.get();
    const auto put = [view](uint32_t slot, BoardViewLayer* layer) {
        view->setLayer(slot, layer);
        layer->release();
    };
    put(kBackgroundSlot, new ImageBackgroundLayer(picture, kWhite));
    put(kIncomingBackgroundSlot, new ImageBackgroundLayer(nullptr, kWhite));
    put(kVeilSlot, new SolidBackgroundLayer(Color(0.0f, 0.0f, 0.0f, 0.5f)));
    if (m_spiderRules != nullptr) {
        Theme* theme = app->getTheme();
        put(kWebSlot, new ImageBackgroundLayer(themeImage(theme, kImageWebBackdrop), kWhite));
    }
    put(kDeadzoneSlot, new DeadzoneLayer);
    // A puzzle may place any kind, magic pieces and the spider's cells too:
    // a piece left undrawn would still stop shots.
    const bool puzzle = m_key.mode == GameModes::kPuzzle;
    put(kPiecesSlot, new OnboardBloopLayer(m_bloopSet.get(), 1,
                                           puzzle ? kLastPuzzleKind : kLastColourSheetKind));
    if (m_spiderRules != nullptr) {
        put(kSpiderSlot, new SpiderLayer(m_spiderRules->getSpider(), m_bloopSet.get()));
    }
    m_aimerLayer = RefPtr<AimerLayer>::adopt(new AimerLayer(m_game.get()));
    view->setLayer(kAimerSlot, m_aimerLayer.get());
    put(kPressSlot, new BloopPressLayer);
    m_offboardLayer =
        RefPtr<OffboardBloopLayer>::adopt(new OffboardBloopLayer(m_game.get(), m_bloopSet.get()));
    view->setLayer(kOffboardSlot, m_offboardLayer.get());
    m_widgetLayer = RefPtr<PlayerWidgetLayer>::adopt(
        new PlayerWidgetLayer(app->getTheme(), m_game.get(), m_bloopSet.get()));
    view->setLayer(kWidgetSlot, m_widgetLayer.get());
    m_particleLayer = RefPtr<ParticleLayer>::adopt(new ParticleLayer(m_effects.get()));
    view->setLayer(kParticleSlot, m_particleLayer.get());
}

void GameplayState::enter(Application* app) {
    m_visit = RefPtr<ScreenVisit>::adopt(new ScreenVisit);
    m_pauseMenu = std::make_unique<PauseMenu>(app, this);

    m_gameView = RefPtr<GameView>::adopt(new GameView(app, m_game.get()));
    m_control = RefPtr<GameplayControl>::adopt(new GameplayControl(this, m_game.get()));
    m_gameView->setBloopSet(m_bloopSet.get());
    app->addDrawHandler(m_gameView.get());

    m_boardView = RefPtr<BoardView>::adopt(
        new BoardView(app->getGraphics(), m_game->getBoard(), kReservedWidth));
    // The backgrounds, the veil, the dead zone and the resting pieces change only when the board
    // does or a fade runs: they are kept as one picture between.
    m_boardView->setCachedSlots(kPiecesSlot + 1);
    m_gameView->setBoardView(m_boardView.get());

    app->getAssetManager()->waitForGroup(m_groups.getBackgroundGroup());
    m_groups.recoverFirst(m_rules->getBackgroundPath());
    buildLayers(app);

    app->addDrawHandler(m_boardView.get());
    app->addInputHandler(m_control.get());
    takeCapture();

    m_mood = RefPtr<BloopMood>::adopt(new BloopMood(m_game->getBoard(), app->getTicks()));
    m_redrawPacer = RefPtr<UpdateHandler>::adopt(new AutoRedraw(100));
    app->addUpdateHandler(m_mood.get());
    app->addUpdateHandler(m_redrawPacer.get());

    if (m_gameMenu == nullptr) {
        m_gameMenu = std::make_unique<GameMenu>(app, this, m_visit.get(), m_helpFactory);
    }
    app->setMenuBar(m_gameMenu->getMenuBar());

    Preferences* prefs = app->getPreferences();
    m_musicPath = m_rules->getMusicPath();
    if (m_musicPath.empty() && prefs != nullptr) {
        m_musicPath = prefs->getMusicPath();
    }
    if (SoundPlayer* sound = app->getSoundPlayer()) {
        if (!m_musicPath.empty()) {
            sound->playMusic(m_musicPath, true);
        }
    }

    applyAimer(false);

    m_timerDisplay = RefPtr<TimerDisplay>::adopt(new TimerDisplay(app->getGraphics()));
    app->addDrawHandler(m_timerDisplay.get());
    app->addUpdateHandler(m_timerDisplay.get());

    const RefPtr<DarkenFader> fader =
        RefPtr<DarkenFader>::adopt(new DarkenFader(this, m_boardView.get(), m_visit.get()));
    // On the play clock, as every fade of the board: a level paused while it
    // fades in begins only once the player resumes.
    app->addPlayUpdateHandler(fader.get());
    app->requestRedraw();
}

void GameplayState::applyAimer(bool atResume) {
    Preferences* prefs = m_app->getPreferences();
    const int32_t childAimer = prefs != nullptr ? prefs->getValue(kPrefChildAimer) : 1;
    const int32_t alwaysAimer = prefs != nullptr ? prefs->getValue(kPrefAimerAlways) : 0;
    const int32_t magic = prefs != nullptr ? prefs->getValue(kPrefMagicChance) : 0;
    const bool child = m_key.difficulty == Difficulties::kChild;
    if (!atResume) {
        if (childAimer != 0 && child) {
            m_boardView->setLayerVisible(kAimerSlot, true);
        } else if (alwaysAimer != 0) {
            m_boardView->setLayerVisible(kAimerSlot, true);
            m_game->setCheesy(true);
        } else {
            m_boardView->setLayerVisible(kAimerSlot, false);
        }
    } else {
        // At resume the preferences may have changed from the pause menu.
        if (alwaysAimer == 1) {
            m_boardView->setLayerVisible(kAimerSlot, true);
            if (!child) {
                m_game->setCheesy(true);
            }
        } else if (childAimer != 0 && child) {
            m_boardView->setLayerVisible(kAimerSlot, true);
        }
    }
    if (magic >= kCheesyMagic) {
        m_game->setCheesy(true);
    }
}

void GameplayState::leave(Application* app) {
    if (m_visit.get() != nullptr) {
        m_visit->kill();
    }
    // What shows over the screen goes first, each giving its hold of the
    // pointer back, so that the count balances when the screen lets go.
    takeDownDialogs();
    // A map over a game that is left must not go on to a next level.
    if (m_map.get() != nullptr) {
        m_map->takeDown();
        m_map = RefPtr<MapDisplay>();
    }
    // A game ended while paused leaves the play clock running for the next.
    app->holdPlay(false);
    // A quit or a switch never passes the rules' end: what they showed goes here.
    showSpiderScore(nullptr);
    m_tables.drop();
    if (m_brightenFader.get() != nullptr) {
        app->removeUpdateHandler(m_brightenFader.get());
        m_brightenFader = RefPtr<BrightenFader>();
    }
    if (SoundPlayer* sound = app->getSoundPlayer()) {
        sound->stopMusic();
    }
    if (m_timerDisplay.get() != nullptr) {
        app->removeDrawHandler(m_timerDisplay.get());
        app->removeUpdateHandler(m_timerDisplay.get());
        m_timerDisplay = RefPtr<TimerDisplay>();
    }
    if (m_redrawPacer.get() != nullptr) {
        app->removeUpdateHandler(m_redrawPacer.get());
        m_redrawPacer = RefPtr<UpdateHandler>();
    }
    if (m_mood.get() != nullptr) {
        app->removeUpdateHandler(m_mood.get());
        m_mood = RefPtr<BloopMood>();
    }
    dropCapture();
    if (m_control.get() != nullptr) {
        app->removeInputHandler(m_control.get());
        m_control = RefPtr<GameplayControl>();
    }
    m_bloopSet = RefPtr<BloopSet>();
    m_groups.release(false);
    m_gameMenu.reset();
    m_offboardLayer = RefPtr<OffboardBloopLayer>();
    m_aimerLayer = RefPtr<AimerLayer>();
    m_widgetLayer = RefPtr<PlayerWidgetLayer>();
    m_particleLayer = RefPtr<ParticleLayer>();
    if (m_gameView.get() != nullptr) {
        m_gameView->setBoardView(nullptr);
    }
    if (m_boardView.get() != nullptr) {
        app->removeDrawHandler(m_boardView.get());
        m_boardView = RefPtr<BoardView>();
    }
    if (m_gameView.get() != nullptr) {
        app->removeDrawHandler(m_gameView.get());
        m_gameView = RefPtr<GameView>();
    }
    m_pauseMenu.reset();
    m_spiderRules = nullptr;
    m_rules = RefPtr<Rules>();
    destroyGame();
}

void GameplayState::beginPlay() {
    if (m_game != nullptr) {
        m_game->start();
        // Scripts wait on this for a level's fade-in to be over.
        ProgramTrace::write("play", ScreenIds::kGame);
    }
}

void GameplayState::levelWon() {
    if (m_boardView.get() != nullptr) {
        m_brightenFader =
            RefPtr<BrightenFader>::adopt(new BrightenFader(m_boardView.get(), m_visit.get()));
        m_app->addPlayUpdateHandler(m_brightenFader.get());
    }
    m_rules->levelWon(&m_services, m_game.get());
}

void GameplayState::levelDone() {
    m_rules->levelDone(&m_services, m_game.get(), this);
}

void GameplayState::showJourneyMap(int32_t legs, int32_t mapImage, int32_t linesImage,
                                   int32_t glowImage) {
    AssetManager* manager = m_app->getAssetManager();
    m_map = RefPtr<MapDisplay>::adopt(new MapDisplay(m_app, legs, this, manager->getImage(mapImage),
                                                     manager->getImage(linesImage),
                                                     manager->getImage(glowImage)));
    m_map->show();
}

void GameplayState::nextLevel() {
    // The map, if one showed, has closed.
    m_map = RefPtr<MapDisplay>();
    if (m_visit.get() == nullptr || !m_visit->isAlive() || m_game == nullptr) {
        return;
    }
    if (!m_rules->hasNextLevel()) {
        if (takeEnd()) {
            m_rules->gameOver(&m_services, m_game.get(), this, highScoreList(), true);
        }
        return;
    }
    m_rules->nextLevel();

    Preferences* prefs = m_app->getPreferences();
    AssetManager* manager = m_app->getAssetManager();
    const int32_t picture = m_groups.startNextLevel(m_rules->getBackgroundPath());

    if (OnboardBloopLayer* pieces = restingPiecesLayer(m_boardView.get())) {
        pieces->setAlpha(0.0f);
    }
    if (m_brightenFader.get() != nullptr) {
        m_brightenFader->finish();
        m_brightenFader = RefPtr<BrightenFader>();
    }

    const RefPtr<BGLoadHandler> loader = RefPtr<BGLoadHandler>::adopt(
        new BGLoadHandler(m_app, this, m_boardView.get(), picture, m_rules.get(), m_visit.get(),
                          [this](AssetGroup* group) { m_groups.handOver(group); }));
    manager->loadGroupAsync(m_groups.getBackgroundGroup(), loader.get());

    String music = m_rules->getMusicPath();
    if (music.empty() && prefs != nullptr) {
        music = prefs->getMusicPath();
    }
    if (!(music == m_musicPath)) {
        m_musicPath = music;
        SoundPlayer* sound = m_app->getSoundPlayer();
        if (sound != nullptr && !m_musicPath.empty()) {
            sound->playMusic(m_musicPath, true);
        }
    }

    startNextLevel();
}

void GameplayState::startNextLevel() {
    std::unique_ptr<ParticleEffects> oldEffects = std::move(m_effects);
    std::unique_ptr<Game> next =
        nextLevelGame(*m_game, &m_services, this, m_rules.get(), m_app->getTicks());
    std::unique_ptr<Game> old = std::move(m_game);
    m_game = std::move(next);
    m_endTold = false;
    m_effects.reset(new ParticleEffects(m_app, m_game->getCosmeticRandom()));
    m_game->setEffects(m_effects.get());

    m_gameView->setGame(m_game.get());
    m_boardView->setBoard(m_game->getBoard());
    m_offboardLayer->setGame(m_game.get());
    m_aimerLayer->setGame(m_game.get());
    m_widgetLayer->setGame(m_game.get());
    m_particleLayer->setEffects(m_effects.get());
    m_control->setGame(m_game.get());
    m_mood->setBoard(m_game->getBoard());
    // A level that comes behind the pause menu (a journey map that closed by
    // itself) begins paused: the resume is the player's.
    if (isPaused()) {
        m_game->pause();
    }

    // The tally that ended the old level is still in its update, holding
    // itself; the old game and its bursts go last.
    old.reset();
    oldEffects.reset();
}

bool GameplayState::takeEnd() {
    if (m_game == nullptr || m_endTold) {
        return false;
    }
    m_endTold = true;
    return true;
}

HighScoreList* GameplayState::highScoreList() {
    return m_highScores != nullptr ? &m_highScores->getList(m_key) : nullptr;
}

void GameplayState::gameOver() {
    if (takeEnd()) {
        m_rules->gameOver(&m_services, m_game.get(), this, highScoreList(), false);
    }
}

void GameplayState::endGame() {
    // A level or turn the game has already decided ends through what follows
    // it (its own sequence, a tally, a table, a message), not an abandon.
    if (m_game == nullptr || m_game->isEnded() || !takeEnd()) {
        return;
    }
    // A shot still in flight must not lose behind the entry dialog: its
    // skull sequence would take the dialog's first click.
    m_game->abandon();
    m_rules->gameAbandoned(&m_services, m_game.get(), this, highScoreList());
}

void GameplayState::abandonForQuit() {
    if (m_visit.get() == nullptr || !m_visit->isAlive() || m_game == nullptr) {
        return;
    }
    m_quitting = true;
    // The game had ended and the player was told the score made the list: it goes in under
    // the name in the box.
    if (m_entryDialog && m_entryDialog->isShown()) {
        m_entryDialog->enterAtQuit();
    }
    // A cleared level whose count still runs keeps its bonuses, as the count would have added
    // them, before the rules record where the game goes on.
    if (BonusTally* tally = m_game->getBonusTally()) {
        tally->award();
    }
    // A level already decided, in its end sequence, is recorded as its sequence would record a
    // loss: the abandon path of every mode that keeps records.
    if (takeEnd()) {
        m_rules->gameAbandoned(&m_services, m_game.get(), this, highScoreList());
    }
}

void GameplayState::askHighScore(bool won) {
    // A quit asks for no name: the score goes into the profile, not the table.
    if (m_quitting) {
        return;
    }
    // One entry per game: a second request while one shows is the same end.
    if (m_entryDialog && m_entryDialog->isShown()) {
        return;
    }
    HighScoreList* list = highScoreList();
    const int32_t score = m_game != nullptr ? m_game->getScore() : 0;
    const bool cheesy = m_game != nullptr && m_game->isCheesy();
    const RefPtr<HighScoreEntryDialog> dialog =
        RefPtr<HighScoreEntryDialog>::adopt(new HighScoreEntryDialog(m_app));
    const RefPtr<HighScoreEntryHandler> handler = RefPtr<HighScoreEntryHandler>::adopt(
        new HighScoreHandler(m_app, this, m_highScores, list, score, cheesy, won));
    dialog->setEntryHandler(handler.get());
    if (m_highScores != nullptr && m_highScores->getCurrentName().length() > 0) {
        dialog->offer(m_highScores->getCurrentName());
    }
    if (list == nullptr || !list->qualifies(static_cast<uint32_t>(score))) {
        afterHighScore();
        return;
    }
    m_entryDialog = dialog;
    m_entryDialog->show();
    // The game's end is in the records already (the profile, the progress): it is saved while
    // the name is asked, and again once the entry is in.
    if (m_recordKeeper != nullptr) {
        m_recordKeeper->gameRecorded();
    }
    // Scripts wait on this to type the name, and look for the score in the file.
    ProgramTrace::write("high-score", score);
}

void GameplayState::placeRecorded() {
    // The quit that ends the game saves everything itself.
    if (m_recordKeeper != nullptr && !m_quitting) {
        m_recordKeeper->gameRecorded();
    }
}

void GameplayState::dropEntryDialog(HighScoreEntryDialog* dialog) {
    if (m_entryDialog.get() == dialog) {
        m_entryDialog = RefPtr<HighScoreEntryDialog>();
    }
}

void GameplayState::takeDownDialogs() {
    if (m_gameMenu != nullptr) {
        m_gameMenu->hideDialogs();
    }
    if (m_question) {
        m_question->hide();
        m_question.reset();
    }
    if (m_entryDialog) {
        m_entryDialog->hide();
        m_entryDialog = RefPtr<HighScoreEntryDialog>();
    }
}

void GameplayState::afterHighScore() {
    // The quit that asked for the end saves and leaves by itself.
    if (m_quitting) {
        return;
    }
    if (m_recordKeeper != nullptr) {
        m_recordKeeper->gameRecorded();
    }
    const PlayTimeLimit* limit = PlayTimeLimit::instance();
    if (limit != nullptr && limit->hasExpired()) {
        m_app->quit();
        return;
    }
    changeState(ScreenIds::kMainMenu, nullptr);
}

void GameplayState::pause() {
    if (m_pauseMenu == nullptr || m_pauseMenu->isShown() || m_game == nullptr) {
        return;
    }
    m_boardView->setLayerVisible(kPiecesSlot, false);
    m_boardView->setLayerVisible(kSpiderSlot, false);
    m_boardView->setLayerVisible(kAimerSlot, false);
    m_app->removeUpdateHandler(m_mood.get());
    m_app->removeUpdateHandler(m_redrawPacer.get());
    // A shot in flight, a fall, a puff, a fade, an end sequence: all of it
    // stands until the player resumes.
    m_app->holdPlay(true);
    m_pauseMenu->show();
    m_game->pause();
    dropCapture();
    // Scripts wait on this for a pause they did not ask for (a lost focus).
    ProgramTrace::write("paused", ScreenIds::kGame);
    if (SoundPlayer* sound = m_app->getSoundPlayer()) {
        sound->pauseMusic();
    }
}

void GameplayState::resume() {
    if (m_pauseMenu == nullptr || !m_pauseMenu->isShown() || m_game == nullptr) {
        return;
    }
    m_boardView->setLayerVisible(kPiecesSlot, true);
    applyAimer(true);
    if (m_spiderRules != nullptr) {
        m_boardView->setLayerVisible(kSpiderSlot, true);
    }
    m_app->addUpdateHandler(m_mood.get());
    m_app->addUpdateHandler(m_redrawPacer.get());
    m_pauseMenu->hide();
    m_game->resume();
    m_app->holdPlay(false);
    takeCapture();
    ProgramTrace::write("resumed", ScreenIds::kGame);
    if (SoundPlayer* sound = m_app->getSoundPlayer()) {
        sound->resumeMusic();
    }
}

void GameplayState::takeCapture() {
    if (!m_holdsCapture) {
        m_app->captureMouse(true);
        m_holdsCapture = true;
    }
}

void GameplayState::dropCapture() {
    if (m_holdsCapture) {
        m_app->captureMouse(false);
        m_holdsCapture = false;
    }
}

void GameplayState::disableControl() {
    if (m_control.get() != nullptr) {
        m_app->removeInputHandler(m_control.get());
    }
}

Spider* GameplayState::getSpider() const {
    return m_spiderRules != nullptr ? m_spiderRules->getSpider() : nullptr;
}

void GameplayState::showSpiderScore(Spider* spider) {
    if (m_spiderScore.get() != nullptr) {
        m_app->removeDrawHandler(m_spiderScore.get());
        m_spiderScore = RefPtr<SpiderScoreDisplay>();
    }
    if (spider == nullptr || m_visit.get() == nullptr || !m_visit->isAlive()) {
        return;
    }
    m_spiderScore = RefPtr<SpiderScoreDisplay>::adopt(new SpiderScoreDisplay(m_app, spider));
    m_app->addDrawHandler(m_spiderScore.get());
    m_app->requestRedraw();
}

void GameplayState::showTournamentResults(const std::vector<int32_t>& totals,
                                          const std::vector<std::vector<int32_t>>& roundScores,
                                          int32_t nextPlayer) {
    if (m_visit.get() == nullptr || !m_visit->isAlive() || m_quitting) {
        return;
    }
    m_tables.show(m_visit.get(), totals, roundScores, nextPlayer);
}

void GameplayState::requestMulligan() {
    if (m_game == nullptr) {
        return;
    }
    // One question or notice at a time.
    if (m_question && m_question->isShown()) {
        return;
    }
    if (m_key.players == 1) {
        showQuestion("Not Allowed!", "Mulligans are not allowed in multiplayer games.",
                     MessageDialog::kFirstButton, nullptr);
        return;
    }
    // Only when a mulligan can act: a question asked while a shot flies
    // could outlive its game.
    if (!m_game->getSnapshot().hasData() || !m_game->isCannonReady()) {
        return;
    }
    if (m_game->isCheesy()) {
        m_game->mulligan();
        m_app->requestRedraw();
        return;
    }
    const RefPtr<MulliganConfirmHandler> yes = RefPtr<MulliganConfirmHandler>::adopt(
        new MulliganConfirmHandler(this, m_game.get(), m_visit.get()));
    showQuestion("Cheesy Score!", "Taking a mulligan will make your score Cheesy. Are you sure?",
                 MessageDialog::kFirstButton | MessageDialog::kSecondButton | MessageDialog::kYesNo,
                 yes.get());
}

void GameplayState::showQuestion(const String& title, const String& text, int flags,
                                 BWEventHandler* yes) {
    // The screen keeps its box, so that leaving takes it down with the rest.
    m_question.reset(new MessageDialog(m_app, title, text, flags));
    if (yes != nullptr && m_question->getFirstButton() != nullptr) {
        m_question->getFirstButton()->addEventHandler(yes);
    }
    m_question->show();
}
