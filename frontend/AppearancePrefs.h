#pragma once
// The "Bloops" page of the preferences dialog: every piece set of the settings store as a row
// showing its eight colour pieces; a click on a row makes that set the selected one (the game
// uses it from the next game on). "Import" adds a picture of the player's as a new set, and
// "Remove Set" takes away the selected set unless it is built in. All of it changes the store
// at once; Cancel undoes none of it.
//
// The previews load on the asset loader thread in groups the page owns: one for the sets shown
// at the build, one per import. The page gives them up when it goes. The list and its rows
// belong to the tab and the panel. Logical units.

#include "core/RefCounter.h"
#include "core/RefPtr.h"

#include <vector>

class Application;
class AssetGroup;
class AssetLoadHandler;
class BloopBuilderListBoxItem;
class BWListBox;
class BWListBoxItem;
class BWPanel;
class BWScrollbar;
class BWTab;
class BWWindow;
class Font;
class FileSelectHandler;
class PrefBloopItem;
class Preferences;

class AppearancePrefs : public RefCounter {
public:
    AppearancePrefs();
    ~AppearancePrefs() override;

    // Builds the controls, fills the list from the store and puts them into the tab. The dialog
    // font is not used: the page loads its own.
    void build(Application* app, BWPanel* panel, BWTab* tab, Font* dialogFont);
    // One row per piece set of the store, loaded in one group.
    void populate(Preferences* store);
    // The row of a newly imported set, unselected, its preview loaded in a group of its own.
    BloopBuilderListBoxItem* addPieceSet(PrefBloopItem* set);
    // Takes the row out; the first row becomes the selected one and the list scrolls to the top.
    void removeItem(BWListBoxItem* row);

    BWListBox* getList() const { return m_list.get(); }
    const std::vector<AssetGroup*>& getPreviewGroups() const { return m_previewGroups; }

private:
    BloopBuilderListBoxItem* makeRow(PrefBloopItem* set, AssetGroup* group);
    void loadPreviews(AssetGroup* group);

    RefPtr<BWWindow> m_frameWindow;
    RefPtr<BWListBox> m_list;
    RefPtr<BWScrollbar> m_scrollbar;
    Application* m_app = nullptr;
    RefPtr<AssetLoadHandler> m_previewLoader;
    RefPtr<Font> m_titleFont;
    RefPtr<Font> m_textFont;
    std::vector<AssetGroup*> m_previewGroups;
    // The import's file handler (AppearancePrefs.cpp).
    RefPtr<FileSelectHandler> m_fileHandler;
};
