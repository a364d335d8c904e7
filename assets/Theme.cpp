/*
 * Binds the rows of the theme table to asset groups and answers slot lookups through the asset
 * manager. The constructor registers every path first and loads group 0 last. A lookup goes from
 * slot to asset id to manager, which is held by plain pointer and so must outlive the theme's
 * lookups.
 */
#include "assets/Theme.h"

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "core/Precondition.h"

Theme::Theme(AssetManager* assetManager, const String& name)
    : m_assetManager(assetManager), m_groups(), m_ids() {
    for (AssetGroupPtr& group : m_groups) {
        group.reset(assetManager->newGroup());
    }
    const String prefix = String("Themes/") + name;
    // The table ends with a row whose slot is kThemeSlotCount; without it the loop would run past
    // the array.
    for (const ThemeAssetRow* row = kThemeAssetTable; row->m_slot != kThemeSlotCount; ++row) {
        m_ids[row->m_slot] = m_groups[row->m_group]->add(prefix + row->m_path, false);
    }
    // The load is asynchronous, so the wait is what makes group 0 usable once construction ends.
    assetManager->loadGroupAsync(m_groups[0].get(), nullptr);
    assetManager->waitForGroup(m_groups[0].get());
}

Theme::~Theme() {
    for (AssetGroupPtr& group : m_groups) {
        group.reset();
    }
}

AssetGroup* Theme::getGroup(int index) const {
    bloopRequire(index >= 0 && index < kThemeGroupCount, "Theme::getGroup index out of range");
    return m_groups[index].get();
}

int Theme::getAssetId(int slot) const {
    bloopRequire(slot >= 0 && slot < kThemeSlotCount, "Theme slot out of range");
    return m_ids[slot];
}

Image* Theme::getImage(int slot) const {
    return m_assetManager->getImage(getAssetId(slot));
}

Image* themeImage(const Theme* theme, int slot) {
    return theme != nullptr ? theme->getImage(slot) : nullptr;
}

Sound* Theme::getSound(int slot) const {
    return m_assetManager->getSound(getAssetId(slot));
}
