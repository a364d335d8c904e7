#pragma once
// The "Background" page of the preferences dialog: every background of the settings store as a
// grid of 100 x 100 thumbnails, four to a line; a left click takes one out of the rotation (a
// cross over it) or puts it back, at once in the store. The thumbnails load on the asset loader
// thread at every opening; while they load and the tab is shown, the loading picture stands
// over the screen and the status reads "Please wait...". A thumbnail that fails to load leaves
// the grid and the store without a word. "Import" adds a picture of the player's (see
// BackgroundImport.h).
//
// The page owns its asset groups (thumbnails, the start-up group that brings the cross, one per
// import) and gives them up when it goes, so that nothing still loading reaches it; it also
// takes the loading picture off the screen and forgets the thumbnails it handed to the store's
// entries. The list and its rows belong to the tab and the panel. Logical units.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "ui/NineSliceFrame.h"

#include <vector>

class Application;
class AssetGroup;
class BackgroundListBoxItem;
class BWLabel;
class BWListBox;
class BWPanel;
class BWTab;
class Font;
class Image;
class ImageInfoPref;
class ImportBackgroundHandler;
class LoadingScreen;

class BackgroundPrefs : public RefCounter {
public:
    BackgroundPrefs();
    ~BackgroundPrefs() override;

    // Builds the controls, starts the loads and adds the tab to the panel. The dialog font is
    // the "Import" button's.
    void build(Application* app, BWPanel* panel, BWTab* tab, Font* dialogFont);

    BWListBox* getList() const { return m_list.get(); }
    // A thumbnail row for the entry (its image, path and enabled flag), with the cross and the
    // click that toggles the entry, appended to the grid. The page clears the entry's image
    // when it goes.
    BackgroundListBoxItem* addRow(ImageInfoPref* entry);
    // The page owns the group from here on.
    void keepGroup(AssetGroup* group);
    // kImageCross once the start-up group is in; also given to the rows made before.
    void setOverlay(Image* overlay);

    // What the loads report, on the main thread.
    void thumbnailArrived();
    void thumbnailsLoaded(const std::vector<RefPtr<ImageInfoPref>>& entries);
    // The loading picture shows exactly while the thumbnails load and the tab is shown.
    void updateLoadingPicture();

    AssetGroup* getThumbnailGroup() const { return m_thumbnailGroup; }
    AssetGroup* getStartupGroup() const { return m_startupGroup; }
    LoadingScreen* getLoadingScreen() const { return m_loadingScreen.get(); }
    bool isLoadingPictureShown() const { return m_loadingShown; }
    bool isLoading() const { return m_loading; }
    BWLabel* getStatusLabel() const { return m_statusLabel.get(); }
    const std::vector<AssetGroup*>& getImportedGroups() const { return m_importedGroups; }

private:
    void startOverlayLoad();
    void populate();

    NineSliceFrame m_frame;
    RefPtr<BWListBox> m_list;
    Image* m_overlay = nullptr;
    AssetGroup* m_thumbnailGroup = nullptr;
    Application* m_app = nullptr;
    std::vector<AssetGroup*> m_importedGroups;
    AssetGroup* m_startupGroup = nullptr;
    BWTab* m_tab = nullptr;
    RefPtr<BWLabel> m_statusLabel;
    RefPtr<LoadingScreen> m_loadingScreen;
    RefPtr<ImportBackgroundHandler> m_importHandler;
    RefPtr<Font> m_noteFont;
    bool m_loading = false;
    bool m_loadingShown = false;
    // Entries this page handed a thumbnail; the thumbnail goes with the page's groups.
    std::vector<RefPtr<ImageInfoPref>> m_shownEntries;
};
