#pragma once
// The "Puzzle" page of the preferences dialog: the known puzzle-set files by display name, the
// current one selected, and "Browse" to add a ".bpz" file of the player's. The page fills the
// store's working list of the dialog; the selected row becomes the current set when OK
// commits, and Cancel drops what "Browse" added. The list stands inside its frame's inner
// line. The list and its rows belong to the tab and the panel. Logical units.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"

class Application;
class BWListBox;
class BWListBoxItem;
class BWPanel;
class BWTab;
class Font;
class StringListBoxItem;

class PuzzlePref : public RefCounter {
public:
    PuzzlePref();
    ~PuzzlePref() override;

    // Builds the controls, files the store's committed sets as the dialog's rows and adds the
    // tab to the panel.
    void build(Application* app, BWPanel* panel, BWTab* tab);
    // A new unselected row showing the name; the list keeps it.
    StringListBoxItem* addPuzzleSet(const String& name);
    // Null when none is selected.
    BWListBoxItem* getSelectedRow() const;
    BWListBox* getList() const { return m_list.get(); }

private:
    // Held past the panel's release, so that the page can still take the wheel from it.
    RefPtr<BWListBox> m_list;
    RefPtr<Font> m_rowFont;
    RefPtr<Font> m_noteFont;
    // As wide as the list's viewport, inside its frame.
    float m_rowWidth = 0.0f;
};
