/*
 * Draws one selectable row showing a set's pieces, and builds the piece set from its sheet when
 * first possible. addImageToGroup() has to come first, since it stores the id by which drawItem()
 * looks for the sheet. Each draw asks again until the image is there; from then on the finished
 * set is reused.
 */
#include "frontend/BloopBuilderListBoxItem.h"

#include "app/Application.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "core/Color.h"
#include "graphics/Graphics.h"
#include "settings/PrefBloopItem.h"

namespace {

constexpr float kRowWidth = 414.0f;
constexpr float kRowHeight = 40.0f;
constexpr int kColours = 8;
constexpr float kPieceSpacing = 51.0f;
constexpr float kPieceScale = 0.57f;

} // namespace

BloopBuilderListBoxItem::BloopBuilderListBoxItem(BWListBox* list, Application* app,
                                                 PrefBloopItem* entry)
    : BWListBoxItem(list), m_entry(entry), m_app(app) {
    setFullSize(kRowWidth, kRowHeight);
}

void BloopBuilderListBoxItem::addImageToGroup(AssetGroup* group) {
    // A built-in set's sheet is a member of the asset package, not a file of the player's.
    m_assetId = group->add(m_entry->getName(), !m_entry->isBuiltInImage());
}

void BloopBuilderListBoxItem::mouseEnter(Application* app) {
    setHover(app, true);
}

void BloopBuilderListBoxItem::mouseLeave(Application* app) {
    setHover(app, false);
}

void BloopBuilderListBoxItem::mouseUp(Application* app, int mask) {
    // Masks 8 and 16 leave the selection alone; any other value selects the row.
    if (mask == 8 || mask == 16) {
        return;
    }
    selectInList(app);
}

void BloopBuilderListBoxItem::drawItem(Application*, Graphics* graphics) {
    const Vector3 full = getFullSize();
    if (isHovered()) {
        graphics->fillRect(kRed, Vector3(0, 0, 0), full);
    }
    if (!m_pieceSet) {
        AssetManager* assets = m_app->getAssetManager();
        m_preview = assets != nullptr ? assets->getImage(m_assetId) : nullptr;
        // Not loaded yet: the row stops here, so a selected row shows no blue fill until its sheet
        // arrives.
        if (m_preview == nullptr) {
            return;
        }
        m_pieceSet =
            RefPtr<SingleImageBloopSet>::adopt(new SingleImageBloopSet(m_preview, kColours));
    }
    // Painted over the hover fill and under the pieces; at 0.4 opacity the red still shows
    // through.
    if (isSelected()) {
        graphics->fillRect(Color(0, 0, 1, 0.4f), Vector3(0, 0, 0), full);
    }
    // Kinds count from 1, so kind 1 is placed at 0 and kind 8 at 7 x 51 = 357. The matrix is
    // restored after each piece, so the offsets do not add up.
    for (int kind = 1; kind <= kColours; ++kind) {
        graphics->pushMatrix();
        graphics->translate(Vector3(static_cast<float>(kind - 1) * kPieceSpacing, 0, 0));
        graphics->scale(Vector3(kPieceScale, kPieceScale, 1));
        m_pieceSet->draw(graphics, Vector3(0, 0, 0), static_cast<int8_t>(kind), 0, 1.0f);
        graphics->popMatrix();
    }
}
