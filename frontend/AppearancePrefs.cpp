/*
 * Builds the page that lists the store's bloop sets and loads their preview pictures. build()
 * makes the controls and calls populate(); populate() and addPieceSet() both use makeRow(), which
 * puts a row's pictures into a group, and then loadPreviews(), which hands the group to the asset
 * loader. The event handlers hold no pointer to the page: they work on the store, while
 * addPieceSet() and removeItem() are the page's side of such changes. The selection is recorded as
 * a set in the store and as a row in the dialog's front end, so a change to one needs the other.
 */
#include "frontend/AppearancePrefs.h"

#include "app/Application.h"
#include "app/FileSelectHandler.h"
#include "app/GameState.h"
#include "app/ScreenIds.h"
#include "assets/AssetGroup.h"
#include "assets/AssetLoadHandler.h"
#include "assets/AssetManager.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "frontend/BloopBuilderListBoxItem.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "settings/PrefBloopItem.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWListBox.h"
#include "ui/BWPanel.h"
#include "ui/BWScrollArrow.h"
#include "ui/BWScrollbar.h"
#include "ui/BWTab.h"
#include "ui/BWWindow.h"
#include "ui/ProgramTrace.h"

namespace {

const char kPanelMessage[] =
    "Bloop Image Files (*.bbd,*.bmp,*.png,*.jpg,*.jpeg,*.gif,*.tif,*.tiff)";

template <class T> RefPtr<T> adopt(T* object) {
    return RefPtr<T>::adopt(object);
}

// Shared by every preview load of the page. A preview that fails is reported; its set stays in
// the list, to be chosen (the game falls back from it) or removed.
class CustomBloopAssetHandler : public AssetLoadHandler {
public:
    explicit CustomBloopAssetHandler(Application* app) : m_app(app) {}
    void groupLoaded(AssetGroup*) override {
        // The load ends at a time of its own, with no input to cause a redraw, so one is asked for
        // here.
        m_app->requestRedraw();
        ProgramTrace::write("prefs previews");
    }
    void assetLoaded(AssetGroup*, int) override {}
    void assetFailed(AssetGroup*, const String&) override {
        PreferenceDialogFrontEnd::tell(m_app, "Loading failed.", "Invalid custom bloop image");
    }

private:
    Application* m_app;
};

class CustomBloopOnSelectHandler : public BWEventHandler {
public:
    // The row keeps this handler, so the pointer back to it is a plain one; a counted one would
    // keep both alive for good.
    CustomBloopOnSelectHandler(PrefBloopItem* set, BloopBuilderListBoxItem* row)
        : m_set(set), m_row(row) {}
    void onMouseDown(Application* app, int) override {
        Preferences* store = app->getPreferences();
        store->setSelectedBloopSet(m_set);
        // The front end may be absent; the store's selection is changed either way.
        if (PreferenceDialogFrontEnd* frontEnd = PreferenceDialogFrontEnd::of(store)) {
            frontEnd->setSelectedPieceSetRow(m_row);
        }
        app->requestRedraw();
    }

private:
    PrefBloopItem* m_set;
    BloopBuilderListBoxItem* m_row;
};

class RemoveBloopSetHandler : public BWEventHandler {
public:
    void onMouseUp(Application* app, int) override {
        // No check is made here on which set is selected; that is left to the store.
        app->getPreferences()->removeSelectedBloopSet();
        app->requestRedraw();
    }
};

// The chosen file becomes a removable set named by its full path, with a row of its own;
// nothing reads it before its preview loads. An empty path is a cancel.
class LoadCustomBloopFileHandler : public FileSelectHandler {
public:
    explicit LoadCustomBloopFileHandler(Application* app) : m_app(app) {}
    void fileSelected(String path) override {
        Preferences* store = m_app->getPreferences();
        // The page clears m_live when it goes, since this object can outlast it through the
        // references others hold.
        if (!m_live || path.empty() || store == nullptr) {
            return;
        }
        // The set must exist before its row, which is built around it.
        PrefBloopItem* set = store->addBloopSet(path, false);
        store->addBloopSetRow(set);
        m_app->requestRedraw();
    }
    void cancelled() override {}
    // The page is going: a panel still open reports to nobody.
    void detach() { m_live = false; }

private:
    Application* m_app;
    bool m_live = true;
};

class CustomBloopsImportHandler : public BWEventHandler {
public:
    explicit CustomBloopsImportHandler(LoadCustomBloopFileHandler* fileHandler)
        : m_fileHandler(fileHandler) {}
    void onMouseUp(Application* app, int) override {
        app->showOpenDialog(kPanelMessage, "*", m_fileHandler.get());
    }

private:
    // Counted, so the file handler lasts as long as the button's handler; the page holds a
    // reference of its own in order to detach it.
    RefPtr<LoadCustomBloopFileHandler> m_fileHandler;
};

} // namespace

AppearancePrefs::AppearancePrefs() = default;

AppearancePrefs::~AppearancePrefs() {
    // The members tested in this destructor are still null when build() was never called.
    if (m_fileHandler) {
        // The cast holds because build() is the one place that sets m_fileHandler, and it stores
        // this class.
        static_cast<LoadCustomBloopFileHandler*>(m_fileHandler.get())->detach();
    }
    if (AssetManager* assets = m_app != nullptr ? m_app->getAssetManager() : nullptr) {
        // Given up, not deleted: a preview still loading is the loader's until its done item.
        for (AssetGroup* group : m_previewGroups) {
            assets->abandonGroup(group);
        }
    }
    // The list is also the tab's content and may live on after the page, so its wheel handling is
    // ended here.
    if (m_list) {
        m_list->disableWheel();
    }
}

void AppearancePrefs::build(Application* app, BWPanel* panel, BWTab* tab, Font*) {
    // Set before anything else, because makeRow() and loadPreviews(), reached through populate()
    // below, both use it.
    m_app = app;
    Theme* theme = app->getTheme();
    Preferences* store = app->getPreferences();
    Graphics* graphics = app->getGraphics();
    m_titleFont = adopt(graphics->getFont("VeraBd.ttf", 20));
    m_textFont = adopt(graphics->getFont("VeraBd.ttf", 14));
    m_previewLoader = adopt(new CustomBloopAssetHandler(app));

    Image* frameImage = theme->getImage(kImageAppearanceWindow);
    m_frameWindow = adopt(new BWWindow(Vector3(150, 200, 0)));
    m_frameWindow->setImage(frameImage);
    // Drawn, but never in the way of the rows it frames.
    m_frameWindow->setSize(0, 0);

    // At 45 units a row, the height of 225 shows five rows at a time. The right edge at 160 + 410
    // = 570 leaves a gap before the scrollbar at 590.
    m_list = adopt(new BWListBox(app, panel, Vector3(160, 215, 0), 410, 225));
    m_list->setRowSpacing(Vector3(0, 45, 0));
    m_list->setColumns(1);

    const RefPtr<BWButton> import = adopt(new BWButton(theme, m_textFont.get()));
    import->setPosition(Vector3(620, 200, 0));
    import->setText("Import");
    LoadCustomBloopFileHandler* fileHandler = new LoadCustomBloopFileHandler(app);
    m_fileHandler = RefPtr<FileSelectHandler>::adopt(fileHandler);
    const RefPtr<BWEventHandler> importHandler = adopt(new CustomBloopsImportHandler(fileHandler));
    import->addEventHandler(importHandler.get());
    const RefPtr<BWButton> remove = adopt(new BWButton(theme, m_textFont.get()));
    remove->setPosition(Vector3(620, 235, 0));
    remove->setText("Remove Set");
    const RefPtr<BWEventHandler> removeHandler = adopt(new RemoveBloopSetHandler());
    remove->addEventHandler(removeHandler.get());

    // Needs the list and the preview loader made above. The scrollbar can come later, as only
    // removeItem() uses it.
    populate(store);

    const RefPtr<BWLabel> title = adopt(new BWLabel(m_titleFont.get(), kYellow, "Bloop Sets"));
    title->setPosition(Vector3(300, 170, 0));

    m_scrollbar = adopt(new BWScrollbar(app));
    m_scrollbar->setTarget(m_list.get());
    m_scrollbar->setArrowStep(0.01f);
    // The bar is as tall as the frame picture and starts at the same y of 200; without a picture
    // its height is 0.
    m_scrollbar->setBounds(Vector3(590, 200, 0), 13,
                           frameImage != nullptr ? static_cast<float>(frameImage->getHeight())
                                                 : 0.0f);

    tab->addContent(title.get());
    GameState* current = store->getCurrentState();
    // The note is added only when the dialog was opened over a running game, the one case in which
    // the current board keeps its old pieces.
    if (current != nullptr && current->getId() == ScreenIds::kGame) {
        const RefPtr<BWLabel> note = adopt(
            new BWLabel(m_textFont.get(), kWhite,
                        "*Changes made to the current bloop set will go into effect next game.*"));
        note->setPosition(Vector3(100, 517, 0));
        tab->addContent(note.get());
    }
    tab->addContent(m_scrollbar.get());
    tab->addContent(import.get());
    tab->addContent(m_frameWindow.get());
    tab->addContent(m_list.get());
    // Its rows stay hidden until the tab shows the list.
    m_list->layoutIfShown();
    tab->addContent(remove.get());
    tab->addContent(m_scrollbar->getUpArrow());
    tab->addContent(m_scrollbar->getDownArrow());
}

BloopBuilderListBoxItem* AppearancePrefs::makeRow(PrefBloopItem* set, AssetGroup* group) {
    const RefPtr<BloopBuilderListBoxItem> row =
        adopt(new BloopBuilderListBoxItem(m_list.get(), m_app, set));
    // The pictures join the group here, so the caller must start the load only after its last
    // makeRow() call.
    row->addImageToGroup(group);
    const RefPtr<BWEventHandler> select = adopt(new CustomBloopOnSelectHandler(set, row.get()));
    row->addEventHandler(select.get());
    m_list->addItem(row.get());
    // The plain pointer stays valid after the local reference ends because the list holds a
    // counted one from addItem(). It is good only until the row is removed.
    return row.get();
}

void AppearancePrefs::loadPreviews(AssetGroup* group) {
    // Recorded before the load starts, so that the destructor gives up this group too, even when
    // the dialog closes at once.
    m_previewGroups.push_back(group);
    m_app->getAssetManager()->loadGroupAsync(group, m_previewLoader.get());
    m_list->layoutIfShown();
}

void AppearancePrefs::populate(Preferences* store) {
    AssetGroup* group = m_app->getAssetManager()->newGroup();
    for (const RefPtr<PrefBloopItem>& set : store->getBloopSets()) {
        BloopBuilderListBoxItem* row = makeRow(set.get(), group);
        // Sets are compared by address, so the selected one has to be the very object in the
        // store's list. The row is already in the list when it is selected.
        if (set.get() == store->getSelectedBloopSet()) {
            m_list->selectItem(row);
            if (PreferenceDialogFrontEnd* frontEnd = PreferenceDialogFrontEnd::of(store)) {
                frontEnd->setSelectedPieceSetRow(row);
            }
        }
    }
    loadPreviews(group);
}

BloopBuilderListBoxItem* AppearancePrefs::addPieceSet(PrefBloopItem* set) {
    // A new group each time, because the earlier ones have already been handed to the loader.
    AssetGroup* group = m_app->getAssetManager()->newGroup();
    BloopBuilderListBoxItem* row = makeRow(set, group);
    loadPreviews(group);
    return row;
}

void AppearancePrefs::removeItem(BWListBoxItem* row) {
    // The row may be destroyed by this call and must not be used after it. Its preview group stays
    // in m_previewGroups until the page goes.
    m_list->removeItem(row);
    const std::vector<RefPtr<BWListBoxItem>>& items = m_list->getItems();
    // Taken after the removal: with rows A, B and C, removing A makes B the first. An empty list
    // gives null, which is passed on as no selection. The cast holds because makeRow() adds rows
    // of this one class.
    BloopBuilderListBoxItem* first =
        items.empty() ? nullptr : static_cast<BloopBuilderListBoxItem*>(items.front().get());
    m_list->selectItem(first);
    // The store makes the first set the selected one; its row goes with it.
    if (PreferenceDialogFrontEnd* frontEnd =
            PreferenceDialogFrontEnd::of(m_app->getPreferences())) {
        frontEnd->setSelectedPieceSetRow(first);
    }
    m_list->layoutIfShown();
    // The newly selected row is the first, so the list goes back to the top to bring it into view.
    m_scrollbar->resetPosition();
}
