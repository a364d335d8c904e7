/*
 * Draws pieces by turning a kind and a frame into a rectangle of texture coordinates, given as
 * fractions of the sheet. A set that names a path needs load() first: it stores the id that the
 * first visible draw exchanges for the image, and the rows are worked out then because they depend
 * on the image's size. The composite set draws nothing itself but hands the call to the set in the
 * kind's slot.
 */
#include "assets/BloopSet.h"

#include <algorithm>

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"

namespace {

constexpr float kPieceSize = 64.0f;

} // namespace

SingleImageBloopSet::SingleImageBloopSet(AssetManager* assetManager, const String& imagePath,
                                         int32_t columns, bool builtIn)
    : m_imagePath(imagePath), m_assetManager(assetManager), m_columns(columns), m_builtIn(builtIn) {
}

SingleImageBloopSet::SingleImageBloopSet(Image* image, int32_t columns)
    : m_image(image), m_columns(columns) {
    measure();
}

void SingleImageBloopSet::measure() {
    m_columnWidth = 1.0f / static_cast<float>(m_columns);
    // Height over width times columns is how many square cells fit down the sheet: 512 x 256 with
    // 8 columns gives 4 rows of 0.25 each, while 1024 x 64 gives 0.5, cut to 0 and raised to 1 so
    // that the division below and the frame modulo in draw() stay valid.
    const float ratio = static_cast<float>(m_image->getHeight()) /
                        static_cast<float>(m_image->getWidth()) * static_cast<float>(m_columns);
    m_rows = std::max(1, static_cast<int32_t>(ratio));
    m_rowHeight = 1.0f / static_cast<float>(m_rows);
}

void SingleImageBloopSet::load(AssetGroup* group) {
    // The group's flag has the opposite sense: true marks a file outside the package.
    m_assetId = group->add(m_imagePath, !m_builtIn);
}

void SingleImageBloopSet::draw(Graphics* graphics, const Vector3& anchor, int8_t kind,
                               int32_t frame, float alpha) {
    if (kind == 0) {
        return;
    }
    if (m_image == nullptr) {
        bloopRequire(m_assetManager != nullptr, "piece set has no sheet");
        // The pointer is kept and not looked up again, so the group must stay loaded for as long
        // as this set draws.
        m_image = m_assetManager->getImage(m_assetId);
        bloopRequire(m_image != nullptr, "piece set drawn before its sheet was loaded");
        measure();
    }
    // With 8 columns and 4 rows, kind 3 at frame 5 takes column 2 and row 1: left 0.25, top 0.25.
    const float left = static_cast<float>(kind + m_kindOffset) * m_columnWidth;
    const float top = static_cast<float>(frame % m_rows) * m_rowHeight;
    graphics->drawImagePartScaled(m_image, anchor, Vector3(kPieceSize, kPieceSize, 0),
                                  Rect(left, top, left + m_columnWidth, top + m_rowHeight), 0,
                                  Color(1, 1, 1, alpha));
}

void CompositeBloopSet::setKind(BloopSet* set, int8_t kind) {
    bloopRequire(kind >= 1 && kind <= kKinds, "piece kind outside 1 to 12");
    m_slots[kind - 1] = set;
}

void CompositeBloopSet::setKindRange(BloopSet* set, int8_t first, int8_t last) {
    bloopRequire(first >= 1 && last <= kKinds, "piece kind range outside 1 to 12");
    for (int kind = first; kind <= last; ++kind) {
        m_slots[kind - 1] = set;
    }
}

BloopSet* CompositeBloopSet::getKind(int8_t kind) const {
    bloopRequire(kind >= 1 && kind <= kKinds, "piece kind outside 1 to 12");
    return m_slots[kind - 1].get();
}

void CompositeBloopSet::draw(Graphics* graphics, const Vector3& anchor, int8_t kind, int32_t frame,
                             float alpha) {
    if (kind == 0) {
        return;
    }
    if (BloopSet* set = getKind(kind)) {
        set->draw(graphics, anchor, kind, frame, alpha);
    }
}

void CompositeBloopSet::load(AssetGroup* group) {
    for (const RefPtr<BloopSet>& set : m_slots) {
        if (set) {
            set->load(group);
        }
    }
}

void CustomImageBloopSet::draw(Graphics* graphics, const Vector3& anchor, int8_t kind,
                               int32_t frame, float alpha) {
    // Only kind 8 gets past here, so the column is always the last of the 8, from 0.875 to 1.0.
    if (kind != 8) {
        return;
    }
    if (m_image == nullptr) {
        m_image = m_assetManager->getImage(m_assetId);
        bloopRequire(m_image != nullptr, "piece set drawn before its sheet was loaded");
        const float ratio = static_cast<float>(m_image->getHeight()) /
                            static_cast<float>(m_image->getWidth()) * static_cast<float>(m_columns);
        m_rows = std::max(1, static_cast<int32_t>(ratio));
        m_rowHeight = 1.0f / static_cast<float>(m_rows);
    }
    const float left = static_cast<float>(kind + m_kindOffset) * m_columnWidth;
    const float top = static_cast<float>(frame % m_rows) * m_rowHeight;
    graphics->drawImagePart(m_image, anchor,
                            Rect(left, top, left + m_columnWidth, top + m_rowHeight), 0,
                            Color(1, 1, 1, alpha));
}

void CustomImageBloopSet::load(AssetGroup* group) {
    m_assetId = group->add("Themes/default/Images/bloops_default.png", false);
}
