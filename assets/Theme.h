#pragma once

#include "assets/AssetGroup.h"
#include "assets/ThemeAssetTable.h"
#include "core/Color.h"
#include "core/RefCounter.h"
#include "core/String.h"

class AssetManager;
class Image;
class Sound;

// The theme: the game's built-in pictures and sounds by slot number (0 to 167), through the
// theme asset table. It owns one asset group per screen id and keeps, per slot, the asset id
// of the slot's path (0 for a slot without a binding). Group 0, the loading screen's two
// images, is loaded by the constructor and stays loaded; the screens load and unload the
// others. Slot lookups add no reference and give null while no loaded group holds the slot's
// asset. Main thread only.
class Theme : public RefCounter {
public:
    // Builds the groups from the table for "Themes/" + name and loads group 0 before it
    // returns; a file of group 0 that cannot be loaded is fatal.
    Theme(AssetManager* assetManager, const String& name);
    ~Theme() override;
    Theme(const Theme&) = delete;
    Theme& operator=(const Theme&) = delete;

    // index 0 to 6.
    AssetGroup* getGroup(int index) const;
    // slot 0 to 167; null unless loaded, or when the slot holds the other kind. Virtual so
    // that widget tests can stand in pictures of known sizes.
    virtual Image* getImage(int slot) const;
    Sound* getSound(int slot) const;
    // The asset id bound to a slot; 0 for none.
    int getAssetId(int slot) const;
    // Opaque black, the colour of button labels.
    Color getTextColor() const { return kBlack; }

protected:
    // A theme with no groups and no bindings, for test stand-ins.
    Theme() : m_assetManager(nullptr), m_groups(), m_ids() {}

private:
    AssetManager* m_assetManager;
    AssetGroupPtr m_groups[kThemeGroupCount];
    int m_ids[kThemeSlotCount];
};

// The picture in a slot of theme, as Theme::getImage gives it; null without a theme (the screen
// tests' applications may have none).
Image* themeImage(const Theme* theme, int slot);
