#pragma once

// A piece-set row of 414 x 40 units: the eight colour pieces of the set's
// sheet side by side, once that sheet has been loaded through the row's asset
// group. Until then it shows only its hover fill. The settings entry and the
// application are not owned; the piece set is built once, on the first draw
// after the sheet arrived.

#include "assets/BloopSet.h"
#include "core/RefPtr.h"
#include "ui/BWListBoxItem.h"

class AssetGroup;
class Image;
class PrefBloopItem;

class BloopBuilderListBoxItem : public BWListBoxItem {
public:
    BloopBuilderListBoxItem(BWListBox* list, Application* app, PrefBloopItem* entry);
    ~BloopBuilderListBoxItem() override = default;

    void mouseEnter(Application* app) override;
    void mouseLeave(Application* app) override;
    void mouseUp(Application* app, int mask) override;
    void drawItem(Application* app, Graphics* graphics) override;

    // Registers the entry's sheet in group: a package member for a built-in set, else an
    // outside file.
    void addImageToGroup(AssetGroup* group);

private:
    Image* m_preview = nullptr;
    PrefBloopItem* m_entry;
    int m_assetId = 0;
    Application* m_app;
    RefPtr<SingleImageBloopSet> m_pieceSet;
};
