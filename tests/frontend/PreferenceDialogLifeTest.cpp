// The preferences dialog's life over the settings store: the order of its opening, its tab
// and its close, and the commit of its edits into the store, over a dialog of two stand-in
// layers. The dialog itself has its own tests beside these.
#include "frontend/PreferenceDialogLife.h"

#include "app/ScreenIds.h"
#include "records/ProfileList.h"
#include "settings/PrefSaverFile.h"
#include "settings/Preferences.h"

#include "tests/settings/PrefsTestSupport.h"
#include "tests/support/BlankScreen.h"
#include "tests/support/RecordsFakeApplication.h"
#include "tests/support/RecordsTestSupport.h"
#include "tests/support/ScratchFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace prefs_test;
using namespace records_test;

namespace {

// The life over a dialog of two layers; the store's page calls are logged in order, and rows
// are numbered in the order they were added.
class RecordingDialogLife : public PreferenceDialogLife {
public:
    void addPieceSetRow(Preferences&, PrefBloopItem* set) override {
        m_log.push_back("addPieceSetRow " + std::string(set->getName().c_str()));
    }
    void removeSelectedPieceSetRow(Preferences&) override {
        m_log.push_back("removeSelectedPieceSetRow");
    }
    int selectedPuzzleRow(Preferences&) override { return m_selectedRow; }
    // With no title set by the test, the store's own title is handed back, so a commit leaves the
    // music choice as it was.
    String soundPageMusicTitle(Preferences& store) override {
        return m_soundTitle.empty() ? store.getMusicTitle() : String(m_soundTitle.c_str());
    }
    void refreshMusicLabel() override { m_log.push_back("refreshMusicLabel"); }
    // Title and text are joined with ": ", which is why the expected messages in WarningsTable
    // start with "Warning: ".
    void showMessage(Application*, const String& title, const String& text) override {
        m_messages.push_back(std::string(title.c_str()) + ": " + text.c_str());
    }

    std::vector<std::string> m_log;
    std::vector<std::string> m_rowNames;
    std::vector<std::string> m_messages;
    // Counts in the numbers that addPuzzleSetRow returned; -1 stands for no selected row.
    int m_selectedRow = -1;
    std::string m_soundTitle;
    // Puzzle sets the built dialog files through the store, as the page does.
    std::vector<std::pair<std::string, bool>> m_dialogPuzzleSets;
    // Raised by the dialog's constructor and lowered by its destructor, so 0 after a close proves
    // that the dialog was really destroyed.
    int m_dialogsAlive = 0;
    // When set, the dialog's handlers are named in its log.
    RecordsFakeApplication* m_app = nullptr;

protected:
    // Defined further down, because it creates a RecordingDialog, which is not a complete type yet
    // at this point.
    std::unique_ptr<PreferencesDialog> buildDialog(Preferences& store) override;
    // With no controller to register, the logs of opening and closing name draw and input handlers
    // alone.
    UpdateHandler* makeController(Preferences&) override { return nullptr; }
    // The number returned is the row's place in m_rowNames. That list is not emptied when a dialog
    // closes, so the rows of a second dialog are numbered on from those of the first.
    int addPuzzleSetRow(Preferences&, const String& name) override {
        m_rowNames.push_back(name.c_str());
        return static_cast<int>(m_rowNames.size() - 1);
    }
};

// One object serves as both draw and input handler, so the application sees each layer through two
// different base pointers.
class Layer : public DrawHandler, public InputHandler {
public:
    bool draw(Application*, Graphics*) override { return false; }
};

class RecordingDialog : public PreferencesDialog {
public:
    // Each layer is named twice, once for each base. A Layer's DrawHandler and InputHandler parts
    // lie at different addresses, so one entry would leave the other pointer without a name in the
    // application's log.
    explicit RecordingDialog(RecordingDialogLife& frontEnd)
        : m_frontEnd(frontEnd), m_view(RefPtr<Layer>::adopt(new Layer)),
          m_panel(RefPtr<Layer>::adopt(new Layer)) {
        ++m_frontEnd.m_dialogsAlive;
        if (m_frontEnd.m_app != nullptr) {
            auto& names = m_frontEnd.m_app->m_names;
            names.push_back({static_cast<DrawHandler*>(m_view.get()), "view"});
            names.push_back({static_cast<InputHandler*>(m_view.get()), "view"});
            names.push_back({static_cast<DrawHandler*>(m_panel.get()), "panel"});
            names.push_back({static_cast<InputHandler*>(m_panel.get()), "panel"});
        }
    }
    // Written to the application's log too when there is one, so that the destruction can be
    // placed among the handler removals. The dialog keeps a reference to its front end, which must
    // therefore outlive it.
    ~RecordingDialog() override {
        --m_frontEnd.m_dialogsAlive;
        m_frontEnd.m_log.push_back("dialog destroyed");
        if (m_frontEnd.m_app != nullptr) {
            m_frontEnd.m_app->m_log.push_back("dialog destroyed");
        }
    }
    // The four getters lend pointers to layers that the dialog holds by reference count; the
    // caller does not take over a reference through them.
    DrawHandler* viewDrawHandler() override { return m_view.get(); }
    InputHandler* viewInputHandler() override { return m_view.get(); }
    DrawHandler* panelDrawHandler() override { return m_panel.get(); }
    InputHandler* panelInputHandler() override { return m_panel.get(); }
    void selectTab(const String& caption) override {
        m_frontEnd.m_log.push_back("selectTab " + std::string(caption.c_str()));
        if (m_frontEnd.m_app != nullptr) {
            m_frontEnd.m_app->m_log.push_back("selectTab " + std::string(caption.c_str()));
        }
    }

private:
    RecordingDialogLife& m_frontEnd;
    RefPtr<Layer> m_view;
    RefPtr<Layer> m_panel;
};

std::unique_ptr<PreferencesDialog> RecordingDialogLife::buildDialog(Preferences& store) {
    if (m_app != nullptr) {
        m_app->m_log.push_back("build");
    }
    // Records the store as it stands at the moment of building, which lets a test see what
    // openDialog() had already done by then.
    m_log.push_back(std::string("build defaultsInUse=") + (store.areDefaultsInUse() ? "1" : "0") +
                    " backgrounds=" + std::to_string(store.getBackgrounds().size()));
    // The "Puzzle" page files every set of the store, then any extra ones.
    for (const RefPtr<PuzzleSetInfo>& set : store.getPuzzleSets()) {
        store.addPuzzleSet(set->getPath(), set->isBuiltIn());
    }
    for (const auto& extra : m_dialogPuzzleSets) {
        store.addPuzzleSet(String(extra.first.c_str()), extra.second);
    }
    return std::unique_ptr<PreferencesDialog>(new RecordingDialog(*this));
}

// ---------------------------------------------------------------- the commit

class CommitTest : public ::testing::Test {
protected:
    // The store has no application here and writes into a scratch folder. The front end must be
    // set before a dialog is opened. The profile list is one shared instance, so its current
    // player is cleared here and again in TearDown to keep tests apart.
    void SetUp() override {
        m_prefs.reset(new Preferences(nullptr, m_temp.folder()));
        m_prefs->setFrontEnd(&m_frontEnd);
        ProfileList::instance()->setCurrent(nullptr);
    }
    void TearDown() override { ProfileList::instance()->setCurrent(nullptr); }

    // Leaves the dialog open after the commit. A caller that wants another round has to close it
    // or start with a new store.
    void commitWith(int key, int32_t value) {
        m_prefs->openDialog();
        m_prefs->setEditedValue(key, value);
        m_prefs->commitEdits();
    }

    // The order of these members matters: they are destroyed in reverse, so the store goes first,
    // while its folder and front end still exist.
    ScratchFolder m_temp;
    RecordingDialogLife m_frontEnd;
    std::unique_ptr<Preferences> m_prefs;
};

} // namespace

TEST_F(CommitTest, WarningsTable) {
    Profile player(String("Ann"), 1, 0, 0);
    struct Case {
        bool statistics;
        bool cheesy;
        bool warn;
        bool reminder;
        const char* text;
    };
    // The reminder part needs a current player and its setting on; the cheesy part needs cheesy
    // settings and its warning on. Both together give the joined text, one gives its own, neither
    // gives no message. In the fourth row, for example, the settings are cheesy but the warning is
    // off, so only the statistics text appears.
    const Case cases[] = {
        {true, true, true, true,
         "Warning: You are using a player statistics set and your current preference settings "
         "will earn you a cheesy score.  "},
        {true, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {true, false, true, true,
         "Warning: You are using a player statistics set.  All scores will be recorded in this "
         "set until changed.  "},
        {true, true, false, true,
         "Warning: You are using a player statistics set.  All scores will be recorded in this "
         "set until changed.  "},
        {true, false, false, false, nullptr},
        {false, true, true, false,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {false, true, true, true,
         "Warning: Your current preference settings will earn you a cheesy score.  "},
        {false, false, true, true, nullptr},
        {false, true, false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.statistics) + std::to_string(c.cheesy) +
                     std::to_string(c.warn) + std::to_string(c.reminder));
        // The list is given the address of the local player, which is declared outside the loop so
        // that it lives through all the cases.
        ProfileList::instance()->setCurrent(c.statistics ? &player : nullptr);
        m_frontEnd.m_messages.clear();
        // A dialog is opened and closed for each case, so the edits start again from the values
        // last committed, and the three settings under test are then set anew.
        m_prefs->openDialog();
        m_prefs->setEditedValue(kPrefAimerAlways, c.cheesy ? 1 : 0);
        m_prefs->setEditedValue(kPrefWarnCheesy, c.warn ? 1 : 0);
        m_prefs->setEditedValue(kPrefStatsReminder, c.reminder ? 1 : 0);
        m_prefs->commitEdits();
        m_prefs->closeDialog();
        if (c.text == nullptr) {
            EXPECT_TRUE(m_frontEnd.m_messages.empty());
        } else {
            // Stops the test here if the message is absent, since the next line reads the first
            // element.
            ASSERT_EQ(m_frontEnd.m_messages.size(), 1u);
            EXPECT_EQ(m_frontEnd.m_messages[0], c.text);
        }
    }
}

TEST_F(CommitTest, CheesyThresholds) {
    const struct {
        int key;
        int32_t value;
        bool cheesy;
    } cases[] = {{kPrefMagicChance, 100, false},
                 {kPrefMagicChance, 101, true},
                 {kPrefMagicChance, 500, true},
                 {kPrefAimerAlways, 1, true},
                 {kPrefAimerAlways, 2, false}};
    for (const auto& c : cases) {
        // A new store for each case. Otherwise the chance of 500 from an earlier row would still
        // be in force and make the final case cheesy, and the dialog left open by commitWith would
        // carry over.
        SetUp();
        commitWith(c.key, c.value);
        EXPECT_EQ(m_prefs->isCheesy(), c.cheesy) << c.key << "=" << c.value;
        EXPECT_EQ(m_prefs->getValue(c.key), c.value);
    }
}

TEST_F(CommitTest, RotationKeepsListOrder) {
    m_prefs->openDialog();
    // Taken after openDialog(), because the first opening on default settings rebuilds the
    // background list and would replace entries fetched before it.
    std::vector<RefPtr<ImageInfoPref>>& backgrounds = m_prefs->getBackgrounds();
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        // Enables places 0, 3, 6 and so on. The 36 default backgrounds give 12 of them, the last
        // at place 33.
        backgrounds[i]->setEnabled(i % 3 == 0);
    }
    m_prefs->commitEdits();
    ASSERT_EQ(m_prefs->getRotation().size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        // Compares pointers, so the rotation must hold the same objects in the list's order: its
        // entry 4, for instance, is background 12.
        EXPECT_EQ(m_prefs->getRotation()[i].get(), backgrounds[3 * i].get());
    }
}

TEST_F(CommitTest, SelectedRowOwnEntryBecomesCurrent) {
    m_frontEnd.m_dialogPuzzleSets = {{"/one/default.bpz", false}, {"/two/default.bpz", false}};
    m_prefs->openDialog();
    // The store's own 108 sets take rows 0 to 107, and the two extra ones follow as rows 108 and
    // 109.
    ASSERT_EQ(m_frontEnd.m_rowNames.size(), 110u);
    // Both rows read "default"; the first of the two is selected.
    m_frontEnd.m_selectedRow = 108;
    m_prefs->commitEdits();
    // The names are equal, so the path shows that the row number picked the entry and not a search
    // by name.
    EXPECT_STREQ(m_prefs->getCurrentPuzzleSet()->getPath().c_str(), "/one/default.bpz");
    EXPECT_EQ(m_prefs->getPuzzleSets().size(), 110u);

    // No selected row: the current set stays.
    m_prefs->closeDialog();
    // The set chosen by the first commit must survive a second one that has no row to go by.
    m_frontEnd.m_selectedRow = -1;
    m_prefs->openDialog();
    m_prefs->commitEdits();
    EXPECT_STREQ(m_prefs->getCurrentPuzzleSet()->getPath().c_str(), "/one/default.bpz");
    // ... and the saved file still marks it current.
    const PrefSaverFile file = parsePrefSaver(m_prefs->serialize());
    // Counts the marks as well as checking the path, since a file with two sets marked current
    // would otherwise pass.
    int marked = 0;
    for (const PrefSaverPuzzleSet& set : file.puzzleSets) {
        if (set.current == 1) {
            ++marked;
            EXPECT_EQ(set.path, String("/one/default.bpz"));
        }
    }
    EXPECT_EQ(marked, 1);
}

TEST_F(CommitTest, UncommittedEditsChangeNoValue) {
    m_prefs->openDialog();
    for (int key = 0; key < 15; ++key) {
        // Gives each key a value of its own, 1000 to 1014, so that an edit leaking into the store
        // shows up and its number tells which key it came from.
        m_prefs->setEditedValue(key, 1000 + key);
    }
    m_prefs->closeDialog();
    for (int key = 0; key < 15; ++key) {
        EXPECT_EQ(m_prefs->getValue(key), kDefaults[key]);
    }
    // Closing without a commit must not write the settings file either.
    EXPECT_FALSE(exists(m_temp.file("PrefSaver.dat")));
    // Opening again starts the edits from the current values.
    m_prefs->openDialog();
    // Key 9 was edited to 1009 before the close; reading 100 again shows that the abandoned edit
    // was dropped.
    EXPECT_EQ(m_prefs->getEditedValue(9), 100);
}

TEST_F(CommitTest, FirstOpenWithDefaultsRebuildsBackgroundsOnce) {
    // Removing one of the 36 backgrounds leaves a gap that the first opening has to fill while the
    // defaults are still in use.
    m_prefs->removeBackground(m_prefs->getBackgrounds().front()->getPath());
    ASSERT_EQ(m_prefs->getBackgrounds().size(), 35u);
    m_prefs->openDialog();
    // The list is back at 36 by the time the dialog is built, while the flag still reads 1. So the
    // rebuild comes before the build, and the flag is cleared after it.
    EXPECT_EQ(m_frontEnd.m_log.front(), "build defaultsInUse=1 backgrounds=36");
    EXPECT_FALSE(m_prefs->areDefaultsInUse());
    m_prefs->closeDialog();
    EXPECT_EQ(m_frontEnd.m_dialogsAlive, 0);
    // The same removal once more, now with the flag cleared: the next opening must leave the list
    // at 35 and not bring the background back.
    m_prefs->removeBackground(m_prefs->getBackgrounds().front()->getPath());
    m_prefs->openDialog();
    EXPECT_EQ(m_frontEnd.m_log.back(), "build defaultsInUse=0 backgrounds=35");
}

TEST(PreferencesSeamTest, OpenAndCloseInOrder) {
    ScratchFolder temp;
    RecordsFakeApplication app;
    RecordingDialogLife frontEnd;
    // Set before the dialog is opened, because the layers are given their names for the log when
    // the dialog is constructed.
    frontEnd.m_app = &app;
    Preferences prefs(&app, temp.folder());
    EXPECT_TRUE(app.m_log.empty()); // construction calls nothing
    prefs.setFrontEnd(&frontEnd);
    prefs.openDialog();
    EXPECT_TRUE(prefs.isDialogOpen());
    // The Puzzle page's rows each ask for a redraw; the rest is the order.
    std::vector<std::string> log;
    // Folds each run of redraw requests into one entry, so the expected order does not depend on
    // how many puzzle rows there are. A redraw separated from the run by another call is kept.
    for (const std::string& entry : app.m_log) {
        if (log.empty() || entry != "requestRedraw" || log.back() != "requestRedraw") {
            log.push_back(entry);
        }
    }
    EXPECT_EQ(log, (std::vector<std::string>{"build", "requestRedraw", "addDrawHandler view",
                                             "addInputHandler view", "addDrawHandler panel",
                                             "addInputHandler panel", "requestRedraw"}));
    ASSERT_EQ(app.m_draw.size(), 2u);
    // The panel was added after the view yet stands at the front of the list, so the order of
    // adding decides which layer covers the other.
    EXPECT_EQ(app.name(app.m_draw.front()), "panel"); // drawn on top

    app.m_log.clear();
    prefs.openDialogAtTab(String("Sound"));
    // An open dialog is reused: there is no second "build" and no handler is added again.
    EXPECT_EQ(app.m_log, (std::vector<std::string>{"selectTab Sound", "requestRedraw"}));

    app.m_log.clear();
    prefs.closeDialog();
    // The handlers are taken off while the dialog and its layers still exist; the destruction
    // comes after them and the redraw last.
    EXPECT_EQ(app.m_log,
              (std::vector<std::string>{"removeDrawHandler view", "removeInputHandler view",
                                        "removeDrawHandler panel", "removeInputHandler panel",
                                        "dialog destroyed", "requestRedraw"}));
    EXPECT_FALSE(prefs.isDialogOpen());
    EXPECT_EQ(frontEnd.m_dialogsAlive, 0);
    EXPECT_TRUE(app.m_draw.empty());
    EXPECT_TRUE(app.m_input.empty());

    // A closed dialog opened at a tab is built first.
    app.m_log.clear();
    prefs.openDialogAtTab(String("Bloops"));
    EXPECT_EQ(app.m_log.front(), "build");
    // The entry before the last one, because the tab's selection is followed by a redraw, as it
    // was for the open dialog above.
    EXPECT_EQ(app.m_log[app.m_log.size() - 2], "selectTab Bloops");
}

TEST_F(CommitTest, MusicLabelRefreshedOnlyOnTheMainMenu) {
    BlankScreen mainMenu(nullptr, ScreenIds::kMainMenu);
    BlankScreen game(nullptr, ScreenIds::kGame);
    // A title set by the test, so that the commit has something to store that the check at the end
    // can recognise.
    m_frontEnd.m_soundTitle = "Wexed Forest";
    // The game comes first and the menu second, on the same store. By the menu's turn the title is
    // already "Wexed Forest", so the refresh has to happen even though the commit changes nothing.
    for (GameState* state : {static_cast<GameState*>(&game), static_cast<GameState*>(&mainMenu)}) {
        // Emptied for each state, so that a refresh found below belongs to this round.
        m_frontEnd.m_log.clear();
        m_prefs->setCurrentState(state);
        m_prefs->openDialog();
        m_prefs->commitEdits();
        m_prefs->closeDialog();
        const bool refreshed = std::find(m_frontEnd.m_log.begin(), m_frontEnd.m_log.end(),
                                         "refreshMusicLabel") != m_frontEnd.m_log.end();
        EXPECT_EQ(refreshed, state == &mainMenu) << state->getId();
        // The title is stored in both states; the current screen decides only whether the label is
        // refreshed.
        EXPECT_STREQ(m_prefs->getMusicTitle().c_str(), "Wexed Forest");
    }
}
