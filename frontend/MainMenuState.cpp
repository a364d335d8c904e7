/*
 * Runs the main-menu screen: it shows the choices for a game, keeps them consistent and starts the
 * game from them. Before each visit prepare loads the bloop set; enter then builds the panel, the
 * menu bar and the dialogs and puts its handlers on the application's lists, and leave takes those
 * off again. Clicks arrive through small handler objects that call the screen's setters, where
 * setMode and setPlayers call each other until mode, player group and visible switch agree.
 * startGame either opens a dialog or goes on to launch, which packs the choices into GameParams
 * and changes the screen.
 */
#include "frontend/MainMenuState.h"

#include <memory>
#include <string>

#include "app/AppMenuBar.h"
#include "app/Application.h"
#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/BloopSet.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/AssetIO.h"
#include "core/Color.h"
#include "frontend/ContinueGameDialog.h"
#include "frontend/CustomDifficultyDialog.h"
#include "frontend/GameNumberDialog.h"
#include "frontend/MainAppMenu.h"
#include "frontend/MainMenuView.h"
#include "frontend/PeekBloopCollection.h"
#include "frontend/PeekBloopDispatcher.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "frontend/TournamentSetupDialog.h"
#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "game/GameParams.h"
#include "game/PuzzleSetSource.h"
#include "gameview/TimerDisplay.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "platform/UrlOpener.h"
#include "records/ProgressStore.h"
#include "settings/Preferences.h"
#include "settings/PuzzleSetInfo.h"
#include "sound/SoundPlayer.h"
#include "ui/BWComboMenuOption.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImageButton.h"
#include "ui/BWLabel.h"
#include "ui/BWMenuOption.h"
#include "ui/BWPanel.h"
#include "ui/ProgramTrace.h"

#ifndef BLOOPLAND_GEAR_URL
#define BLOOPLAND_GEAR_URL ""
#endif

namespace {

// One bit per mode: bit n stands for mode number n, so a mask of 5 offers modes 0 and 2. The mask
// is shared by every menu screen and read while a panel is built, so the switches follow a change
// at the next enter.
uint32_t g_playableModes = MainMenuState::kModesWithRules;
bool g_editorOffered = true;
// The packager's address by default.
std::string g_gearUrl = BLOOPLAND_GEAR_URL;

bool gearUrlOpenable() {
    return isOpenableUrl(MainMenuState::getGearUrl());
}

// setMode picks the player group and the switch by this test. A mode added to the multiplayer
// switch has to be named here too, or setMode would select it in the single-player one.
bool isMultiplayerMode(int mode) {
    return mode == GameModes::kSpider || mode == GameModes::kTournament;
}

bool anyMultiplayerMode() {
    return MainMenuState::isModePlayable(GameModes::kSpider) ||
           MainMenuState::isModePlayable(GameModes::kTournament);
}

class StartGameHandler : public BWEventHandler {
public:
    explicit StartGameHandler(MainMenuState* screen) : m_screen(screen) {}
    void onClick(Application*, int) override { m_screen->startGame(); }

private:
    // Not owned: the screen holds the panel whose control keeps this handler, and its destructor
    // drops that panel through leave.
    MainMenuState* m_screen;
};

class PreferenceHandler : public BWEventHandler {
public:
    void onClick(Application* app, int) override {
        if (Preferences* preferences = app->getPreferences()) {
            preferences->openDialog();
        }
    }
};

// A switch of the menu passes its new choice to the screen. Scripts read
// the choice off the trace ("choice difficulty 3").
class SwitchHandler : public BWEventHandler {
public:
    using Setter = void (MainMenuState::*)(int);
    SwitchHandler(MainMenuState* screen, BWComboMenuOption* control, Setter set,
                  const char* traceLine)
        : m_screen(screen), m_switch(control), m_set(set), m_traceLine(traceLine) {}
    void onChange() override {
        (m_screen->*m_set)(m_switch->getSelectedValue());
        // Read again after the setter, which may itself have moved the switch, so the trace
        // reports the choice that stands in the end.
        ProgramTrace::write(m_traceLine, m_switch->getSelectedValue());
    }

private:
    MainMenuState* m_screen;
    BWComboMenuOption* m_switch;
    Setter m_set;
    // A literal.
    const char* m_traceLine;
};

class EditHandler : public BWEventHandler {
public:
    explicit EditHandler(MainMenuState* screen) : m_screen(screen) {}
    void onClick(Application*, int) override { m_screen->changeState(ScreenIds::kEditor, nullptr); }

private:
    MainMenuState* m_screen;
};

// The gear shows only for an address the browser may be handed.
class GearHandler : public BWEventHandler {
public:
    void onClick(Application*, int) override { openUrl(MainMenuState::getGearUrl()); }
};

class SwitchMusicHandler : public BWEventHandler {
public:
    explicit SwitchMusicHandler(BWLabel* label) : m_label(label) {}
    void onClick(Application* app, int) override {
        Preferences* preferences = app->getPreferences();
        if (preferences == nullptr) {
            return;
        }
        preferences->nextMusicChoice();
        m_label->setText(String("Music: ") + preferences->getMusicTitle());
        Graphics* graphics = app->getGraphics();
        const float width = static_cast<float>(graphics->getLogicalWidth() / 2);
        const float height = static_cast<float>(graphics->getLogicalHeight());
        // The width is read after the new text is set, so that the line is centred for the new
        // title: a label 120 wide on an 800 x 600 area goes to x = 400 - 60 = 340, y = 575.
        m_label->setPosition(Vector3(width - m_label->getWidth() / 2, height - 25, 0));
        app->requestRedraw();
    }

private:
    BWLabel* m_label;
};

// Takes over the caller's reference: callers pass a handler fresh from new, and after the release
// it is the control that keeps it alive. The pointer must not be released again by the caller.
void attach(BWControl* control, BWEventHandler* handler) {
    control->addEventHandler(handler);
    handler->release();
}

RefPtr<BWComboMenuOption> makeSwitch(Theme* theme, const int (*options)[2], int count) {
    RefPtr<BWComboMenuOption> control =
        RefPtr<BWComboMenuOption>::adopt(new BWComboMenuOption(theme));
    for (int i = 0; i < count; ++i) {
        // Each row is a (value, slot) pair, and the option's two pictures lie in neighbouring
        // slots of the theme. Moving one of the pair in the slot list would give the option a
        // wrong second picture.
        const int slot = options[i][1];
        control->addOption(options[i][0], theme->getImage(slot), theme->getImage(slot + 1));
    }
    return control;
}

RefPtr<BWMenuOption> makeMenuOption(Theme* theme, int slot) {
    return RefPtr<BWMenuOption>::adopt(new BWMenuOption(
        theme->getImage(slot), theme->getImage(slot + 1), theme->getImage(kImageMenuHighlighter)));
}

// The (mode, slot) pairs of all whose mode can be played, in their order;
// how many there are.
int playableModes(const int (*all)[2], int count, int (*modes)[2]) {
    int playable = 0;
    for (int i = 0; i < count; ++i) {
        // Kept rows close up without gaps, and the output needs room for count rows because all
        // may be playable. With Puzzle's bit off, the four single-player modes give Single Game,
        // Armageddon and Journey in rows 0 to 2 and the result 3.
        if (MainMenuState::isModePlayable(all[i][0])) {
            modes[playable][0] = all[i][0];
            modes[playable][1] = all[i][1];
            ++playable;
        }
    }
    return playable;
}

} // namespace

void MainMenuState::setPlayableModes(uint32_t mask) {
    g_playableModes = mask;
}
uint32_t MainMenuState::getPlayableModes() {
    return g_playableModes;
}
bool MainMenuState::isModePlayable(int mode) {
    // The range is tested before the shift, because shifting by a negative number or by the width
    // of the type is undefined. Mode 2, for example, tests the mask against 4.
    return mode >= 0 && mode < GameModes::kCount && (g_playableModes & (1u << mode)) != 0;
}
void MainMenuState::setEditorOffered(bool offered) {
    g_editorOffered = offered;
}
bool MainMenuState::isEditorOffered() {
    return g_editorOffered;
}
const char* MainMenuState::getGearUrl() {
    // The pointer leads into the shared string and holds only until the next setGearUrl.
    return g_gearUrl.c_str();
}
void MainMenuState::setGearUrl(const char* url) {
    // Null is turned into an empty string first, as a std::string must not be assigned from a null
    // pointer.
    g_gearUrl = url != nullptr ? url : "";
}
bool MainMenuState::hasGearUrl() {
    return gearUrlOpenable();
}

MainMenuState::MainMenuState(Application* app)
    : GameState(app, ScreenIds::kMainMenu), m_app(app), m_settings(&m_generator) {
    // The view is given the address of the screen's own settings rather than a copy, so the
    // destructor lets go of the view while they still exist.
    m_view = RefPtr<MainMenuView>::adopt(new MainMenuView(&m_settings));
    if (PreferenceDialogFrontEnd* frontEnd = PreferenceDialogFrontEnd::of(app->getPreferences())) {
        frontEnd->setMainMenu(this);
    }
    // One collection is shared by the view and the dispatcher, so it has to be made before either
    // gets its pointer. enter empties it at each visit.
    m_peekCollection = RefPtr<PeekBloopCollection>::adopt(new PeekBloopCollection());
    m_view->setPeekCollection(m_peekCollection.get());
    m_peekDispatcher =
        RefPtr<PeekBloopDispatcher>::adopt(new PeekBloopDispatcher(m_peekCollection.get()));
}

MainMenuState::~MainMenuState() {
    // Whatever screen is current, nothing of ours may stay on the lists.
    leave(m_app);
    // leave only hides this dialog, unlike the others, so it is deleted here.
    m_gameNumberDialog.reset();
    if (PreferenceDialogFrontEnd* frontEnd =
            PreferenceDialogFrontEnd::of(m_app->getPreferences())) {
        // Another menu screen may have registered itself since; its entry must stay, so only our
        // own is cleared.
        if (frontEnd->getMainMenu() == this) {
            frontEnd->setMainMenu(nullptr);
        }
    }
    m_view = nullptr;
    m_bloopSet = nullptr;
    m_group.reset();
}

// Has to run before each enter, since leave drops the bloop set and enter passes on whatever is
// held here. Without an asset manager the set stays null and the view is given null.
void MainMenuState::prepare(Application* app, void*) {
    // The old group was unloaded when the menu was left.
    m_bloopSet = nullptr;
    m_group.reset();
    AssetManager* assets = app->getAssetManager();
    if (assets == nullptr) {
        return;
    }
    m_group.reset(assets->newGroup());
    RefPtr<SingleImageBloopSet> set = RefPtr<SingleImageBloopSet>::adopt(new SingleImageBloopSet(
        assets, String("Themes/default/Images/bloops_default.png"), 8, true));
    set->load(m_group.get());
    m_bloopSet = set.get();
}

// Called by enter for a fresh panel each time. The controls take their first values from the
// settings here, but which of them show is settled afterwards, when enter runs the setters.
void MainMenuState::buildPanel(Application* app) {
    Theme* theme = app->getTheme();
    Graphics* graphics = app->getGraphics();
    Preferences* preferences = app->getPreferences();
    m_panel = RefPtr<BWPanel>::adopt(new BWPanel());

    buildStartOptions(theme);

    int singleModes[4][2];
    const int singleAll[][2] = {{GameModes::kSingleGame, kImageSingleGameLabel},
                                {GameModes::kArmageddon, kImageArmageddonLabel},
                                {GameModes::kPuzzle, kImagePuzzleLabel},
                                {GameModes::kJourney, kImageJourneyLabel}};
    const int singleCount = playableModes(singleAll, 4, singleModes);
    m_singleModeSwitch = makeSwitch(theme, singleModes, singleCount);
    m_singleModeSwitch->setPosition(Vector3(400, 460, 0));
    // The stored mode is an option of one of the two mode switches. With the multiplayer group
    // chosen it belongs to the other one, which buildMultiModeSwitch sets by the matching test.
    if (m_settings.getPlayers() == 0) {
        m_singleModeSwitch->selectValue(m_settings.getMode());
    }
    // The music line goes on the panel before the switch made just above.
    buildMusicLabel(graphics, preferences);
    attach(m_singleModeSwitch.get(), new SwitchHandler(this, m_singleModeSwitch.get(),
                                                       &MainMenuState::setMode, "choice mode"));
    m_panel->addControl(m_singleModeSwitch.get());

    buildMultiModeSwitch(theme);
    buildDifficultyAndEdit(theme);
    buildGearButton(theme, graphics, preferences);
}

void MainMenuState::buildStartOptions(Theme* theme) {
    RefPtr<BWMenuOption> start = makeMenuOption(theme, kImageStartGameLabel);
    start->setPosition(Vector3(400, 270, 0));
    // Without a game screen to switch to, Start would do nothing.
    start->setVisible(getTransition(ScreenIds::kGame) != nullptr);
    attach(start.get(), new StartGameHandler(this));
    m_panel->addControl(start.get());

    RefPtr<BWMenuOption> prefs = makeMenuOption(theme, 15);
    prefs->setPosition(Vector3(400, 330, 0));
    attach(prefs.get(), new PreferenceHandler);
    m_panel->addControl(prefs.get());

    // The value is the number of the player group, not a count of players: 0 for the single-player
    // modes, 1 for the multiplayer ones.
    const int players[][2] = {{0, kImageSinglePlayerLabel}, {1, kImageMultiPlayerLabel}};
    m_playerSwitch = makeSwitch(theme, players, 2);
    m_playerSwitch->setPosition(Vector3(400, 400, 0));
    // Selected before the handler is attached, so that building the panel cannot call setPlayers
    // through it. The other switches keep the same order.
    m_playerSwitch->selectValue(m_settings.getPlayers());
    // With no multiplayer mode to play there is nothing to switch to, and setPlayers turns a
    // request for group 1 into 0 by the same test.
    m_playerSwitch->setVisible(anyMultiplayerMode());
    attach(m_playerSwitch.get(), new SwitchHandler(this, m_playerSwitch.get(),
                                                   &MainMenuState::setPlayers, "choice players"));
    m_panel->addControl(m_playerSwitch.get());
}

void MainMenuState::buildMusicLabel(Graphics* graphics, Preferences* preferences) {
    RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 16));
    // Without preferences the line shows "Music: " with no title, and a click on it does nothing.
    const String title = preferences != nullptr ? preferences->getMusicTitle() : String();
    m_musicLabel =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), kYellow, String("Music: ") + title));
    m_musicLabel->setPosition(
        Vector3(static_cast<float>(graphics->getLogicalWidth() / 2) - m_musicLabel->getWidth() / 2,
                static_cast<float>(graphics->getLogicalHeight() - 25), 0));
    attach(m_musicLabel.get(), new SwitchMusicHandler(m_musicLabel.get()));
    m_panel->addControl(m_musicLabel.get());
}

void MainMenuState::buildMultiModeSwitch(Theme* theme) {
    int multiModes[2][2];
    const int multiAll[][2] = {{GameModes::kSpider, kImageSpiderLabel},
                               {GameModes::kTournament, kImageTournamentLabel}};
    const int multiCount = playableModes(multiAll, 2, multiModes);
    m_multiModeSwitch = makeSwitch(theme, multiModes, multiCount);
    // The same place as the single-player mode switch. The two must not show together, so this one
    // starts hidden and setPlayers shows one and hides the other.
    m_multiModeSwitch->setPosition(Vector3(400, 460, 0));
    m_multiModeSwitch->setVisible(false);
    if (m_settings.getPlayers() == 1) {
        m_multiModeSwitch->selectValue(m_settings.getMode());
    }
    attach(m_multiModeSwitch.get(), new SwitchHandler(this, m_multiModeSwitch.get(),
                                                      &MainMenuState::setMode, "choice mode"));
    m_panel->addControl(m_multiModeSwitch.get());
}

void MainMenuState::buildDifficultyAndEdit(Theme* theme) {
    const int difficulties[][2] = {
        {Difficulties::kChild, kImageChildLabel},   {Difficulties::kEasy, kImageEasyLabel},
        {Difficulties::kMedium, kImageMediumLabel}, {Difficulties::kHard, kImageHardLabel},
        {Difficulties::kEvil, kImageEvilLabel},     {Difficulties::kCustom, kImageCustomLabel}};
    // The number of rows is taken from Difficulties::kCount, not from the table, so a new
    // difficulty needs a row above; otherwise makeSwitch would read past the table's end.
    m_difficultySwitch = makeSwitch(theme, difficulties, Difficulties::kCount);
    m_difficultySwitch->setPosition(Vector3(400, 520, 0));
    m_difficultySwitch->selectValue(m_settings.getDifficulty());
    attach(m_difficultySwitch.get(),
           new SwitchHandler(this, m_difficultySwitch.get(), &MainMenuState::setDifficulty,
                             "choice difficulty"));
    m_panel->addControl(m_difficultySwitch.get());

    RefPtr<BWMenuOption> edit = makeMenuOption(theme, kImageEditLabel);
    // Shares its place with the difficulty switch. setMode shows the switch in modes other than
    // Puzzle and Journey, this button in Puzzle if the editor is offered, and neither in Journey.
    edit->setPosition(Vector3(400, 520, 0));
    edit->setVisible(false);
    attach(edit.get(), new EditHandler(this));
    m_editButton = edit.get();
    m_panel->addControl(edit.get());
}

void MainMenuState::buildGearButton(Theme* theme, Graphics* graphics, Preferences* preferences) {
    RefPtr<Font> small = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 12));
    m_gearButton = RefPtr<BWImageButton>::adopt(new BWImageButton(theme, small.get()));
    Image* gear = theme->getImage(kImageGearButton);
    // Indexed by button state: state 1 gets the lit picture, states 0 and 2 the plain one. A
    // picture the theme lacks is left out.
    const int slots[3] = {kImageGearButton, kImageGearButtonLit, kImageGearButton};
    for (int state = 0; state < 3; ++state) {
        if (Image* image = theme->getImage(slots[state])) {
            m_gearButton->addImage(image, state, Vector3(0, 0, 0), Vector3(0, 0, 0), 0, kWhite,
                                   0.0f);
        }
    }
    // Centres the button on (100, 100): a picture of 64 x 48 puts its corner at (68, 76). The size
    // comes from the plain picture, so the lit one should match it.
    if (gear != nullptr) {
        const int w = gear->getWidth();
        const int h = gear->getHeight();
        m_gearButton->setSize(static_cast<float>(w), static_cast<float>(h));
        m_gearButton->setPosition(
            Vector3(static_cast<float>(100 - w / 2), static_cast<float>(100 - h / 2), 0));
    }
    // Two conditions must hold: the player wants the link, and its address can be opened.
    // showGearLink tests the address again, as it can change while the menu is up.
    const bool gearWanted = preferences != nullptr && preferences->getValue(kPrefGearLink) != 0;
    m_gearButton->setVisible(gearWanted && gearUrlOpenable());
    attach(m_gearButton.get(), new GearHandler());
    m_panel->addControl(m_gearButton.get());
}

// The order matters: the panel is built before the setters run, because they work on its controls.
// Everything put on the application's lists here has its removal in leave, and a new entry needs
// one there too.
void MainMenuState::enter(Application* app) {
    SoundPlayer* sound = app->getSoundPlayer();
    Preferences* preferences = app->getPreferences();
    m_view->setup(app);
    m_view->setBloopSet(m_bloopSet.get());
    m_peekCollection->clear();
    app->addDrawHandler(m_view.get());

    buildPanel(app);
    // All three are read before the setters run, because setPlayers may change the mode and
    // setMode the difficulty. With Puzzle and Hard stored, setMode sets Medium and the last call
    // puts Hard back.
    const int players = m_settings.getPlayers();
    const int mode = m_settings.getMode();
    const int difficulty = m_settings.getDifficulty();
    setPlayers(players);
    setMode(mode);
    setDifficulty(difficulty);

    app->addDrawHandler(m_panel.get());
    app->addInputHandler(m_panel.get());

    m_timerDisplay = RefPtr<TimerDisplay>::adopt(new TimerDisplay(app->getGraphics()));
    app->addDrawHandler(m_timerDisplay.get());
    app->addUpdateHandler(m_timerDisplay.get());

    // Each is made after its predecessor has gone.
    m_menuBar.reset();
    m_menuBar = std::make_unique<MainAppMenu>(app, this);
    app->setMenuBar(m_menuBar->getMenuBar());

    m_customDialog.reset();
    m_customDialog = std::make_unique<CustomDifficultyDialog>(app);
    m_tournamentDialog.reset();
    m_tournamentDialog = std::make_unique<TournamentSetupDialog>(app, this);
    m_continueDialog.reset();
    m_continueDialog = std::make_unique<ContinueGameDialog>(app, this);
    if (m_gameNumberDialog == nullptr) {
        m_gameNumberDialog = std::make_unique<GameNumberDialog>(app, this);
    }

    // The sound gets one chance per screen object. The mark is set even when the sound is switched
    // off or missing, so turning the preference on later does not play it at the next visit.
    if (m_enteredOnce == 0) {
        if (preferences != nullptr && preferences->getValue(kPrefPleaseSound) != 0 &&
            sound != nullptr) {
            if (Theme* theme = app->getTheme()) {
                if (Sound* please = theme->getSound(kSoundPlease)) {
                    sound->playSound(please, Vector3(0, 0, 0));
                }
            }
        }
        m_enteredOnce = 1;
    }

    PreferenceDialogFrontEnd* const frontEnd = PreferenceDialogFrontEnd::of(preferences);
    if (frontEnd != nullptr && frontEnd->openBloopsTabPending()) {
        // Cleared before the dialog opens, so one request opens the tab once and later visits
        // start without it.
        frontEnd->setOpenBloopsTabPending(false);
        frontEnd->openDialogAtTab(*preferences, "Bloops");
    }

    if (frontEnd != nullptr) {
        // The constructor registered this screen already, but another menu screen made since may
        // have taken the place. The current one claims it back at each entry.
        frontEnd->setMainMenu(this);
    }
    app->addUpdateHandler(m_peekDispatcher.get());
}

// Runs at a change of screen and again from the destructor, so it may find its work done already.
// What the first run drops is therefore tested for null before it is used.
void MainMenuState::leave(Application* app) {
    app->removeUpdateHandler(m_peekDispatcher.get());
    app->removeDrawHandler(m_view.get());
    if (m_timerDisplay) {
        app->removeDrawHandler(m_timerDisplay.get());
        app->removeUpdateHandler(m_timerDisplay.get());
        m_timerDisplay = nullptr;
    }
    // The view holds the set that enter gave it, so it is told to let go as well. The asset group
    // itself stays until the next prepare or the destructor.
    m_bloopSet = nullptr;
    if (m_view != nullptr) {
        m_view->setBloopSet(nullptr);
    }
    if (m_panel) {
        app->removeDrawHandler(m_panel.get());
        app->removeInputHandler(m_panel.get());
        m_panel = nullptr;
    }
    m_customDialog.reset();
    m_tournamentDialog.reset();
    m_continueDialog.reset();
    // Deleting the holder also hides the help window and the about box, which would otherwise stay
    // up over the next screen.
    m_menuBar.reset();
    // Kept with its text for the next visit, but never left swallowing the
    // input of the next screen.
    if (m_gameNumberDialog != nullptr) {
        m_gameNumberDialog->hide();
    }
}

// Stores the choice first and then brings the switch into line, so it can be called without a
// panel. It serves the switch, the menu bar and setMode alike.
void MainMenuState::setDifficulty(int difficulty) {
    m_settings.setDifficulty(difficulty);
    if (!controlsExist()) {
        return;
    }
    // When the switch itself made the call it shows the value already; a choice from the menu bar
    // still has to move it.
    if (m_difficultySwitch->getSelectedValue() != difficulty) {
        m_difficultySwitch->selectValue(difficulty);
    }
}

void MainMenuState::setPlayers(int players) {
    if (players == 1 && !anyMultiplayerMode()) {
        players = 0;
    }
    m_settings.setPlayers(players);
    if (!controlsExist()) {
        return;
    }
    if (m_playerSwitch->getSelectedValue() != players) {
        m_playerSwitch->selectValue(players);
    }
    BWComboMenuOption* visible = nullptr;
    if (players == 0) {
        m_singleModeSwitch->setVisible(true);
        m_multiModeSwitch->setVisible(false);
        visible = m_singleModeSwitch.get();
    } else if (players == 1) {
        m_singleModeSwitch->setVisible(false);
        m_multiModeSwitch->setVisible(true);
        visible = m_multiModeSwitch.get();
    } else {
        // Any other number has been stored by now, but the mode and the two mode switches stay as
        // they were.
        return;
    }
    // The mode follows the switch that has just come into view. Going from Puzzle to group 1 with
    // Spider on the multiplayer switch calls setMode with Spider; that finds the group already
    // right and does not call back, so the exchange ends.
    const int shown = visible->getSelectedValue();
    if (shown != m_settings.getMode()) {
        setMode(shown);
    }
}

void MainMenuState::setMode(int mode) {
    // A mode without rules (a choice file of an older run) falls back to
    // the one that always has them.
    if (!isModePlayable(mode)) {
        mode = GameModes::kSingleGame;
    }
    m_settings.setMode(mode);
    if (!controlsExist()) {
        return;
    }
    const bool puzzle = mode == GameModes::kPuzzle;
    const bool journey = mode == GameModes::kJourney;
    m_difficultySwitch->setVisible(!puzzle && !journey);
    m_editButton->setVisible(puzzle && isEditorOffered());
    // Both modes are played with Medium stored. The former choice is not kept: going from Hard
    // through Puzzle to Single Game leaves Medium on the switch.
    if (puzzle || journey) {
        setDifficulty(Difficulties::kMedium);
    }
    const int needed = isMultiplayerMode(mode) ? 1 : 0;
    BWComboMenuOption* group = needed == 1 ? m_multiModeSwitch.get() : m_singleModeSwitch.get();
    if (m_settings.getPlayers() != needed) {
        // The switch must hold the mode before setPlayers runs, because setPlayers takes the mode
        // from the switch it shows. In the other order, choosing Tournament while that switch
        // stood at Spider would end in Spider.
        group->selectValue(mode);
        setPlayers(needed);
    }
    // Reached with a switch out of step when the group already fitted, as when the menu bar
    // changes Single Game to Armageddon.
    if (group->getSelectedValue() != mode) {
        group->selectValue(mode);
    }
}

uint32_t MainMenuState::currentPuzzleSetCrc() {
    Preferences* preferences = m_app->getPreferences();
    return puzzleSetCrc(m_app->getAssetManager(),
                        preferences != nullptr ? preferences->getCurrentPuzzleSet() : nullptr);
}

// The number comes from opening the set at each call, not from a stored value. Without a set it is
// 0, which startGame then uses to look up the progress.
uint32_t MainMenuState::puzzleSetCrc(AssetManager* assets, const PuzzleSetInfo* set) {
    if (set == nullptr) {
        return 0;
    }
    // A user set that has gone falls back to the package's file of that name.
    return openPuzzleSet(set->getPath(), set->isBuiltIn(),
                         [assets](const String& path) -> AssetIO* {
                             return assets != nullptr ? assets->openStream(path) : nullptr;
                         })
        .crc;
}

void MainMenuState::startGame() {
    const int mode = m_settings.getMode();
    // Stays 0 except in Puzzle, where the current set's CRC goes into it, so that saved progress
    // is looked up for that puzzle set.
    int32_t extra = 0;
    if (mode == GameModes::kPuzzle) {
        extra = puzzleProgressExtra(currentPuzzleSetCrc());
    }
    if (mode == GameModes::kTournament) {
        // A tournament goes through its setup dialog before any look at saved progress, and
        // nothing is launched from here, even if the dialog does not exist.
        if (m_tournamentDialog != nullptr) {
            m_tournamentDialog->show();
        }
        return;
    }
    const int32_t* saved = ProgressStore::instance()->find(m_settings.getGameTypeKey(), extra);
    // A record counts as a game to continue if its second number is above 0. Without the dialog to
    // ask, a new game starts at once.
    if (saved != nullptr && saved[1] > 0 && m_continueDialog != nullptr) {
        m_continueDialog->show();
        return;
    }
    launch(false);
}

// Starts the game without asking; the questions belong to startGame. The custom and tournament
// values are filled in whatever the mode and difficulty.
void MainMenuState::launch(bool continueSaved) {
    GameParams params;
    params.difficulty = m_settings.getDifficulty();
    params.players = m_settings.getPlayers();
    params.mode = m_settings.getMode();
    params.seed = m_settings.getSeed();
    // Taken before clearSeed below, so that "Replay Last Game" can set the same number again.
    m_lastSeed = static_cast<int32_t>(params.seed);
    params.continueGame = continueSaved ? 1 : 0;
    // The dialogs exist between enter and leave; outside that time their default values stand in,
    // so each field is filled either way.
    if (m_customDialog != nullptr) {
        params.customRows = m_customDialog->getRows();
        params.customColumns = m_customDialog->getColumns();
        params.customStartingRows = m_customDialog->getStartingRows();
        params.customSkulls = m_customDialog->getSkulls();
        params.customDangerSteps = m_customDialog->getDangerSteps();
    } else {
        params.customRows = CustomDifficultyDialog::kDefaultRows;
        params.customColumns = CustomDifficultyDialog::kDefaultColumns;
        params.customStartingRows = CustomDifficultyDialog::kDefaultStartingRows;
        params.customSkulls = CustomDifficultyDialog::kDefaultSkulls;
        params.customDangerSteps = CustomDifficultyDialog::kDefaultDangerSteps;
    }
    params.tournamentPlayers = m_tournamentDialog != nullptr
                                   ? m_tournamentDialog->getPlayers()
                                   : TournamentSetupDialog::kDefaultPlayers;
    params.tournamentRounds = m_tournamentDialog != nullptr ? m_tournamentDialog->getRounds()
                                                            : TournamentSetupDialog::kDefaultRounds;
    // A chosen number serves one launch. startGame does not clear it when it only opens a dialog,
    // so it still holds if the game is launched after that.
    m_settings.clearSeed();
    switchToGame(params);
}

void MainMenuState::switchToGame(GameParams& params) {
    // The parameters live on launch's stack and are passed by address, so whoever receives them
    // has to copy what it needs before launch returns.
    changeState(ScreenIds::kGame, &params);
}

void MainMenuState::showCustomDifficulty() {
    if (m_customDialog != nullptr) {
        m_customDialog->show();
    }
}

void MainMenuState::showGameNumberDialog() {
    // Null only until the first enter, since leave keeps this dialog; the custom and continue
    // dialogs are gone after every leave.
    if (m_gameNumberDialog != nullptr) {
        m_gameNumberDialog->show();
    }
}

void MainMenuState::showContinueDialog() {
    if (m_continueDialog != nullptr) {
        m_continueDialog->show();
    }
}

void MainMenuState::showGearLink() {
    // The preference is not looked at here, so the caller decides whether the link is wanted; an
    // address that cannot be opened still keeps the button hidden.
    if (m_gearButton && gearUrlOpenable()) {
        m_gearButton->setVisible(true);
        m_app->requestRedraw();
    }
}

void MainMenuState::hideGearLink() {
    if (m_gearButton) {
        m_gearButton->setVisible(false);
        m_app->requestRedraw();
    }
}

void MainMenuState::updateMusicLabel() {
    Preferences* preferences = m_app->getPreferences();
    // There is no label before the first panel is built, and no title without preferences; in both
    // cases nothing happens.
    if (m_musicLabel && preferences != nullptr) {
        m_musicLabel->setText(String("Music: ") + preferences->getMusicTitle());
    }
}
