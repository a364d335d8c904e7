/*
 * Builds the page and feeds its grid from two asynchronous loads. build() makes the controls, then
 * queues the start-up group and the thumbnail group; their handlers call back into the page, which
 * turns the entries that loaded into rows through addRow(). A click on a row then writes to the
 * settings entry and the row together. m_loading and the tab's selection jointly decide whether
 * the loading picture is up, and updateLoadingPicture() is the one place that puts it on the
 * screen. The destructor also works on a page that was never built.
 */
#include "frontend/BackgroundPrefs.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/LoadingScreen.h"
#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetLoadHandler.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "frontend/BackgroundImport.h"
#include "frontend/BackgroundListBoxItem.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Rect.h"
#include "settings/ImageInfoPref.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImageFrame.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/BWTab.h"
#include "ui/ProgramTrace.h"

#include <algorithm>

namespace {

constexpr int kLeftButton = 1;

// A left click takes the background out of the rotation or puts it back, in the store at once.
class BackgroundChoiceHandler : public BWEventHandler {
public:
    BackgroundChoiceHandler(BackgroundListBoxItem* row, ImageInfoPref* entry)
        : m_row(row), m_entry(entry) {}
    void onMouseDown(Application* app, int mask) override {
        // The whole mask is compared, so any value other than exactly 1 is ignored.
        if (mask != kLeftButton) {
            return;
        }
        // The new value comes from the row and goes to both sides, so what is drawn and what is
        // stored agree after each click.
        const bool enabled = !m_row->isEnabled();
        m_entry->setEnabled(enabled);
        m_row->setEnabled(enabled);
        app->requestRedraw();
    }

private:
    // Not counted: the row holds this handler, and a counted reference back would keep both alive
    // for ever.
    BackgroundListBoxItem* m_row;
    // Held: the store may drop the entry while the row still shows it.
    RefPtr<ImageInfoPref> m_entry;
};

// The thumbnails' load. A picture that fails leaves the page's copy and the store, silently;
// the group itself is left alone, as it is the loader's while it is queued.
class PrefBackgroundLoadHandler : public AssetLoadHandler {
public:
    // The handler has its own list, taken by value: assetFailed() shrinks it, and groupLoaded()
    // passes on what is left.
    PrefBackgroundLoadHandler(Application* app, BackgroundPrefs* page,
                              std::vector<RefPtr<ImageInfoPref>> entries)
        : m_app(app), m_page(page), m_entries(std::move(entries)) {}
    void assetLoaded(AssetGroup*, int) override { m_page->thumbnailArrived(); }
    void assetFailed(AssetGroup*, const String& path) override {
        // Entries are matched by path, so duplicates leave together: with a, b, a in the list and
        // a failing, only b remains for the grid.
        m_entries.erase(std::remove_if(m_entries.begin(), m_entries.end(),
                                       [&](const RefPtr<ImageInfoPref>& entry) {
                                           return entry->getPath() == path;
                                       }),
                        m_entries.end());
        if (Preferences* store = m_app->getPreferences()) {
            store->removeBackground(path);
        }
    }
    void groupLoaded(AssetGroup*) override { m_page->thumbnailsLoaded(m_entries); }

private:
    Application* m_app;
    // The page gives the group up when it goes, so nothing reaches a page that is gone.
    BackgroundPrefs* m_page;
    std::vector<RefPtr<ImageInfoPref>> m_entries;
};

// The empty start-up group, queued before the thumbnails, brings the cross before any of them.
class BackgroundPrefsLoader : public AssetLoadHandler {
public:
    BackgroundPrefsLoader(Application* app, BackgroundPrefs* page) : m_app(app), m_page(page) {}
    void groupLoaded(AssetGroup*) override {
        // The cross is looked up when this report comes, not in build(). setOverlay() gives it to
        // the rows that exist by then and keeps it for those addRow() makes later.
        m_page->setOverlay(m_app->getTheme()->getImage(kImageCross));
        m_app->requestRedraw();
    }
    void assetLoaded(AssetGroup*, int) override {}
    void assetFailed(AssetGroup*, const String&) override {
        PreferenceDialogFrontEnd::tell(m_app, "Loading failed.", "Invalid Background");
    }

private:
    Application* m_app;
    BackgroundPrefs* m_page;
};

// The loading picture follows the tab at once, not only at the next thumbnail.
class BackgroundTabHandler : public BWEventHandler {
public:
    // The tab holds this handler and the handler has a plain pointer to the page, so the page must
    // live for as long as the tab reports changes.
    explicit BackgroundTabHandler(BackgroundPrefs* page) : m_page(page) {}
    void onChange() override { m_page->updateLoadingPicture(); }

private:
    BackgroundPrefs* m_page;
};

// Takes over the reference a new object is born with instead of adding one; counted a second time,
// the object would never be freed.
template <class T> RefPtr<T> adopt(T* object) {
    return RefPtr<T>::adopt(object);
}

} // namespace

BackgroundPrefs::BackgroundPrefs() = default;

BackgroundPrefs::~BackgroundPrefs() {
    // The flag becomes true only after build(), so m_app is set here. The draw handler must come
    // off before m_loadingScreen is released.
    if (m_loadingShown) {
        m_app->removeDrawHandler(m_loadingScreen.get());
    }
    // The button holds this handler too, so dropping our reference need not end it; it has to be
    // told that the page is going.
    if (m_importHandler) {
        m_importHandler->detach();
    }
    if (AssetManager* assets = m_app != nullptr ? m_app->getAssetManager() : nullptr) {
        // Given up, not deleted: a group still loading is the loader's until its done item.
        for (AssetGroup* group : {m_startupGroup, m_thumbnailGroup}) {
            if (group != nullptr) {
                assets->abandonGroup(group);
            }
        }
        for (AssetGroup* group : m_importedGroups) {
            assets->abandonGroup(group);
        }
    }
    // The entries can live on in the store, while their images belong to the groups given up
    // above. Without this they would keep pointers to pictures that go with those groups.
    for (const RefPtr<ImageInfoPref>& entry : m_shownEntries) {
        entry->setImage(nullptr);
    }
    if (m_list) {
        m_list->disableWheel();
    }
}

// The order matters: m_app and m_tab serve the helpers called below, and the list and the status
// label must exist before the loads start, because the load reports write to them. Call it once
// per page, as it makes new groups without giving up earlier ones.
void BackgroundPrefs::build(Application* app, BWPanel* panel, BWTab* tab, Font* dialogFont) {
    m_app = app;
    m_tab = tab;
    Theme* theme = app->getTheme();
    Preferences* store = app->getPreferences();
    Graphics* graphics = app->getGraphics();
    m_startupGroup = app->getAssetManager()->newGroup();
    m_frame.set(theme->getImage(kImageScoreBoxCorner), theme->getImage(kImageScoreBoxTopEdge),
                theme->getImage(kImageScoreBoxSideEdge), theme->getImage(kImageScoreBoxMiddle));

    const RefPtr<BWButton> import = adopt(new BWButton(theme, dialogFont));
    import->setPosition(Vector3(619, 380, 0));
    import->setText("Import");
    m_importHandler = adopt(new ImportBackgroundHandler(app, this));
    import->addEventHandler(m_importHandler.get());
    tab->addContent(import.get());

    const RefPtr<BWImageFrame> frame = adopt(new BWImageFrame(m_frame, Rect(140, 149, 570, 488)));
    m_list = adopt(new BWListBox(app, panel, Vector3(141, 150, 0), 435, 340));
    // Cells are 100 units with a gap of 10, hence the step of 110. Four columns end at 3 x 110 +
    // 100 = 430 and three rows at 2 x 110 + 100 = 320, which fits the 435 by 340 given above.
    m_list->setVisibleRows(3);
    m_list->setColumnSpacing(Vector3(110, 0, 0));
    m_list->setRowSpacing(Vector3(0, 110, 0));
    m_list->setColumns(4);
    tab->addContent(m_list.get());

    const RefPtr<Font> statusFont = adopt(graphics->getFont("VeraBd.ttf", 16));
    m_statusLabel = adopt(new BWLabel(statusFont.get(), kWhite, ""));
    m_statusLabel->setPosition(Vector3(300, 300, 0));

    GameState* current = store->getCurrentState();
    // A missing current state counts as not being in a game, and the note is left out.
    if (current != nullptr && current->getId() == ScreenIds::kGame) {
        m_noteFont = adopt(graphics->getFont("VeraBd.ttf", 14));
        const RefPtr<BWLabel> note = adopt(
            new BWLabel(m_noteFont.get(), kWhite, "*Changes here will go into effect next game.*"));
        note->setPosition(Vector3(200, 510, 0));
        tab->addContent(note.get());
    }

    const RefPtr<BWScrollbar> bar = adopt(new BWScrollbar(app));
    // This call must stay ahead of populate(): the place in the queue is what brings the cross
    // before the thumbnails.
    startOverlayLoad();
    populate();

    bar->setTarget(m_list.get());
    bar->setArrowStep(0.01f);
    bar->setBounds(Vector3(594, 138, 0), 13, 360);
    tab->addContent(bar.get());
    tab->addContent(bar->getDownArrow());
    tab->addContent(bar->getUpArrow());
    tab->addContent(frame.get());
    tab->addContent(m_statusLabel.get());
    const RefPtr<BWEventHandler> follow = adopt(new BackgroundTabHandler(this));
    tab->addEventHandler(follow.get());
    panel->addControl(tab);
}

void BackgroundPrefs::startOverlayLoad() {
    const RefPtr<AssetLoadHandler> loader = adopt(new BackgroundPrefsLoader(m_app, this));
    m_app->getAssetManager()->loadGroupAsync(m_startupGroup, loader.get());
}

void BackgroundPrefs::populate() {
    AssetManager* assets = m_app->getAssetManager();
    m_thumbnailGroup = assets->newGroup();
    // A copy of the store's list, so that removing a failed picture from the store does not
    // disturb the entries this load works through.
    const std::vector<RefPtr<ImageInfoPref>> entries = m_app->getPreferences()->getBackgrounds();
    for (const RefPtr<ImageInfoPref>& entry : entries) {
        // The id is kept in the entry itself; thumbnailsLoaded() uses it to find the picture
        // again. Imported pictures are marked as outside files for the group.
        entry->setAssetId(m_thumbnailGroup->add(entry->getPath(), entry->isImported()));
    }
    // Sized by the number of entries, as thumbnailArrived() advances it by one for each picture
    // that loads.
    m_loadingScreen = adopt(new LoadingScreen(m_app, static_cast<int>(entries.size())));
    // Set before the load is queued, so that the first report already finds it true. Nothing is
    // shown yet: that waits for the first thumbnail or a change of tab.
    m_loading = true;
    const RefPtr<AssetLoadHandler> handler =
        adopt(new PrefBackgroundLoadHandler(m_app, this, entries));
    assets->loadGroupAsync(m_thumbnailGroup, handler.get());
}

void BackgroundPrefs::updateLoadingPicture() {
    const bool wanted = m_loading && m_tab != nullptr && m_tab->isSelected();
    // Only a change goes further. This runs for every thumbnail, and without the test the draw
    // handler would be added again each time, while the destructor removes it once.
    if (wanted == m_loadingShown) {
        return;
    }
    m_loadingShown = wanted;
    if (wanted) {
        m_app->addDrawHandler(m_loadingScreen.get());
        // Leaving the tab does not clear this text; thumbnailsLoaded() does so when the load ends.
        m_statusLabel->setText("Please wait...");
    } else {
        m_app->removeDrawHandler(m_loadingScreen.get());
    }
    m_app->requestRedraw();
}

void BackgroundPrefs::thumbnailArrived() {
    // The first arrival is what puts the picture up if the tab was already selected when the load
    // began.
    updateLoadingPicture();
    m_loadingScreen->step();
}

void BackgroundPrefs::thumbnailsLoaded(const std::vector<RefPtr<ImageInfoPref>>& entries) {
    AssetManager* assets = m_app->getAssetManager();
    for (const RefPtr<ImageInfoPref>& entry : entries) {
        // The image must be set before addRow(), which copies the pointer from the entry into the
        // row.
        entry->setImage(assets->getImage(entry->getAssetId()));
        addRow(entry.get());
    }
    // Cleared before the update below, which then finds the picture unwanted whatever the tab and
    // takes it down.
    m_loading = false;
    updateLoadingPicture();
    m_statusLabel->setText("");
    m_app->requestRedraw();
    ProgramTrace::write("prefs thumbnails");
}

// The entry must already have its image. The returned pointer is not counted: the list keeps the
// row, so it is good only while the row stays in the list.
BackgroundListBoxItem* BackgroundPrefs::addRow(ImageInfoPref* entry) {
    const RefPtr<BackgroundListBoxItem> row = adopt(new BackgroundListBoxItem(
        m_list.get(), entry->getImage(), entry->getPath(), entry->isEnabled()));
    const RefPtr<BWEventHandler> choice = adopt(new BackgroundChoiceHandler(row.get(), entry));
    row->addEventHandler(choice.get());
    // Still null if the cross is not in yet; setOverlay() then catches up on this row.
    row->setDisabledOverlay(m_overlay);
    m_list->addItem(row.get());
    // A hidden tab's rows wait for the tab: showing it lays them out.
    m_list->layoutIfShown();
    // Remembered, and held, so that the destructor can clear the image even if the store has
    // dropped the entry meanwhile.
    m_shownEntries.emplace_back(entry);
    return row.get();
}

void BackgroundPrefs::keepGroup(AssetGroup* group) {
    // Kept only to be given up in the destructor, so a group must be passed in once.
    m_importedGroups.push_back(group);
}

void BackgroundPrefs::setOverlay(Image* overlay) {
    m_overlay = overlay;
    for (const RefPtr<BWListBoxItem>& item : m_list->getItems()) {
        // The cast is unchecked and relies on the list holding nothing but the rows addRow()
        // makes. Another kind of item in this list would break it.
        static_cast<BackgroundListBoxItem*>(item.get())->setDisabledOverlay(overlay);
    }
}
