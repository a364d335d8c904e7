#pragma once
// A theme whose slots hold pictures of the sizes a test chooses, for the
// widgets, layers and screens that read theme pictures. Built bare it has no
// groups and no bindings (also what takes a real theme's place while an
// application goes, so that the real one's groups go while their manager
// lives); built over an asset manager and a theme name it has that theme's
// groups and bindings, and only its pictures are stand-ins. A slot given no
// picture answers null, or the picture of setEveryImage once there is one.
// Its sounds are FakeTheme's job.

#include "assets/Theme.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "tests/support/FakeImage.h"

#include <map>

class PictureTheme : public Theme {
public:
    PictureTheme() = default;
    PictureTheme(AssetManager* assets, const String& name) : Theme(assets, name) {}

    // A new picture of that size in the slot, in place of any before it; the
    // theme holds it.
    Image* setImage(int slot, int width, int height) {
        RefPtr<Image>& held = m_images[slot];
        held = RefPtr<Image>::adopt(new FakeImage(width, height));
        return held.get();
    }
    // One picture of that size for every slot given none of its own.
    void setEveryImage(int width, int height) {
        m_every = RefPtr<Image>::adopt(new FakeImage(width, height));
    }
    Image* getImage(int slot) const override {
        const auto found = m_images.find(slot);
        return found != m_images.end() ? found->second.get() : m_every.get();
    }

private:
    std::map<int, RefPtr<Image>> m_images;
    RefPtr<Image> m_every;
};
