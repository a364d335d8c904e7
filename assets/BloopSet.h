#pragma once

// A piece set turns a piece kind (1 to 12; 0 empty) and an animation frame
// into pixels: every drawing of a Bloop goes through it. A piece is a square
// of 64 x 64 units in the current transform; the anchor is the point of that
// square (origin top-left) that lands on the current origin.
//
// SingleImageBloopSet cuts one sheet into a grid: one column per kind, one
// row per frame. The sheet is either looked up by its asset id through the
// asset manager on the first drawing (after load() registered its path in a
// group that has since loaded), or given already loaded. The image is not
// owned: the asset manager's group holds it.

#include <cstdint>

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector3.h"

class AssetGroup;
class AssetManager;
class Graphics;
class Image;

class BloopSet : public RefCounter {
public:
    ~BloopSet() override = default;

    virtual void draw(Graphics* graphics, const Vector3& anchor, int8_t kind, int32_t frame,
                      float alpha) = 0;
    // Registers the set's pictures in the group.
    virtual void load(AssetGroup* group) = 0;
};

class SingleImageBloopSet : public BloopSet {
public:
    // builtIn: the path names a resource of the asset package, not an outside file.
    SingleImageBloopSet(AssetManager* assetManager, const String& imagePath, int32_t columns,
                        bool builtIn);
    // An image already loaded; the grid is worked out at once.
    SingleImageBloopSet(Image* image, int32_t columns);
    ~SingleImageBloopSet() override = default;

    // Kind 0 draws nothing. Drawing a looked-up sheet before its group has
    // loaded is a fatal precondition failure.
    void draw(Graphics* graphics, const Vector3& anchor, int8_t kind, int32_t frame,
              float alpha) override;
    void load(AssetGroup* group) override;

    // At least 1: a sheet too wide for one row of its columns shows that row.
    int32_t getRows() const { return m_rows; }

private:
    void measure();

    String m_imagePath;
    int32_t m_assetId = 0;
    Image* m_image = nullptr;
    AssetManager* m_assetManager = nullptr;
    int32_t m_kindOffset = -1;
    int32_t m_columns;
    float m_columnWidth = 0.0f;
    int32_t m_rows = 0;
    float m_rowHeight = 0.0f;
    bool m_builtIn = false;
};

// The game screen's set: one set per kind, slot i serving kind i + 1 (the
// colour sheet for 1 to 8, the magic sheet for 9 to 11, the spider for 12).
// Kinds are passed on unchanged, so a sheet serving kinds 9 to 11 reads
// columns past its width and relies on the texture repeating. Kinds outside
// 1 to 12 are fatal precondition failures; an empty slot draws nothing.
class CompositeBloopSet : public BloopSet {
public:
    static constexpr int kKinds = 12;

    CompositeBloopSet() = default;
    ~CompositeBloopSet() override = default;

    void setKind(BloopSet* set, int8_t kind);
    // first greater than last assigns nothing.
    void setKindRange(BloopSet* set, int8_t first, int8_t last);
    BloopSet* getKind(int8_t kind) const;

    void draw(Graphics* graphics, const Vector3& anchor, int8_t kind, int32_t frame,
              float alpha) override;
    // Asks every filled slot in turn, so a set serving several kinds is asked
    // once per kind (the group gives the same id for the same path).
    void load(AssetGroup* group) override;

private:
    RefPtr<BloopSet> m_slots[kKinds];
};

// A set that shows only the skull (kind 8) of the first default sheet, at the
// sheet's natural size. Kept for piece sets built from a custom picture.
class CustomImageBloopSet : public BloopSet {
public:
    explicit CustomImageBloopSet(AssetManager* assetManager) : m_assetManager(assetManager) {}
    ~CustomImageBloopSet() override = default;

    void draw(Graphics* graphics, const Vector3& anchor, int8_t kind, int32_t frame,
              float alpha) override;
    void load(AssetGroup* group) override;

private:
    Image* m_image = nullptr;
    AssetManager* m_assetManager;
    int32_t m_assetId = 0;
    int32_t m_kindOffset = -1;
    int32_t m_columns = 8;
    float m_columnWidth = 1.0f / 8.0f;
    int32_t m_rows = 1;
    float m_rowHeight = 1.0f;
};
