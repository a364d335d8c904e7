#pragma once
// One piece set of the settings store: the path of its image, by which it is
// identified, shown and saved; whether the player may remove it (not the three
// built-in sets); and whether the image is a resource of the asset package
// (built in) or a file the player imported. Reference-counted; the store's
// piece-set list holds the reference taken at creation.

#include "core/RefCounter.h"
#include "core/String.h"

class PrefBloopItem : public RefCounter {
public:
    PrefBloopItem(const String& name, bool builtInImage)
        : m_name(name), m_builtInImage(builtInImage) {}

    String getName() const { return m_name; }
    bool isRemovable() const { return m_removable; }
    void setRemovable(bool removable) { m_removable = removable; }
    bool isBuiltInImage() const { return m_builtInImage; }
    bool isBuiltIn() const { return m_builtInImage; }

private:
    String m_name;
    bool m_removable = true;
    bool m_builtInImage;
};
