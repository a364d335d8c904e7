#pragma once

// A LoadContext for loaders called straight from a test: resources under
// "/res/", members from the package the test puts in (none: every open
// fails), and images and sounds from the renderer and sound player it puts
// in (none: null). Nothing is owned but the package reference.

#include "assets/LoadContext.h"
#include "assets/PackageFile.h"
#include "core/RefPtr.h"
#include "graphics/Graphics.h"
#include "sound/SoundPlayer.h"

class FakeLoadContext : public LoadContext {
public:
    String getResourcePath(const String& name) const override { return m_resourceDir + name; }
    AssetIO* openStream(const String& path) override {
        return m_package ? m_package->open(path) : nullptr;
    }
    Image* createImage(const void* pixels, int byteCount, int width, int height,
                       int pitch) override {
        return m_graphics != nullptr
                   ? m_graphics->createImage(pixels, byteCount, width, height, pitch)
                   : nullptr;
    }
    int largestImageSide() const override { return m_largestImageSide; }
    Sound* createSound(std::unique_ptr<int16_t[]> pcm, int byteCount, int channels,
                       int rate) override {
        return m_soundPlayer != nullptr
                   ? m_soundPlayer->createSound(std::move(pcm), byteCount, channels, rate)
                   : nullptr;
    }

    String m_resourceDir = "/res/";
    RefPtr<PackageFile> m_package;
    Graphics* m_graphics = nullptr;
    SoundPlayer* m_soundPlayer = nullptr;
    int m_largestImageSide = 0;
};
