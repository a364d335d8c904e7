#pragma once

// Stand-ins for the asset tests: images and sounds that record which thread finished and
// destroyed them, a loader that can be held at a latch, and a handler that writes down what it
// was told.

#include "assets/AssetLoadHandler.h"
#include "assets/FileLoader.h"
#include "core/Semaphore.h"
#include "graphics/Graphics.h"
#include "sound/Sound.h"
#include "tests/support/FakeImage.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Threads on which the fakes ran their main-thread-only steps.
struct ThreadLog {
    std::mutex m_mutex;
    std::vector<std::thread::id> m_threads;
    void record() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_threads.push_back(std::this_thread::get_id());
    }
    bool allOn(std::thread::id id) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (const std::thread::id& t : m_threads) {
            if (t != id) {
                return false;
            }
        }
        return true;
    }
};

extern ThreadLog g_finishThreads;
extern ThreadLog g_destroyThreads;
extern std::atomic<int> g_liveAssets;

// An image made from a file's bytes, which keeps them.
class LoadedImage : public FakeImage {
public:
    explicit LoadedImage(const std::string& bytes) : m_bytes(bytes) { ++g_liveAssets; }
    ~LoadedImage() override;
    void finishLoad() override;
    bool isFinished() const { return m_finished; }
    const std::string& getBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    bool m_finished = false;
};

class FakeSound : public Sound {
public:
    FakeSound() { ++g_liveAssets; }
    ~FakeSound() override;
    void finishLoad() override { g_finishThreads.record(); }
};

// Reads the whole stream; bytes starting "bad" are undecodable. Makes a LoadedImage, or a
// FakeSound when made for sounds. When latched, every load first waits for one letOneThrough().
class FakeLoader : public FileLoader {
public:
    explicit FakeLoader(bool sounds = false) : m_sounds(sounds) {}
    Asset* load(LoadContext& context, AssetIO* stream) override;

    void latch() { m_latched = true; }
    void letOneThrough() { m_gate.post(); }
    // Blocks until n more loads have finished since the last call.
    void waitForLoads(int n) {
        for (int i = 0; i < n; ++i) {
            m_loadsDone.wait();
        }
    }
    // Blocks until a load has started (and, when latched, waits at the latch).
    void waitForEntry() { m_entered.wait(); }
    int getLoadCount() const { return m_loads; }

private:
    bool m_sounds;
    std::atomic<bool> m_latched{false};
    std::atomic<int> m_loads{0};
    Semaphore m_gate{0};
    Semaphore m_loadsDone{0};
    Semaphore m_entered{0};
};

class RecordingHandler : public AssetLoadHandler {
public:
    explicit RecordingHandler(bool tolerateFailures = true) : m_tolerate(tolerateFailures) {}
    ~RecordingHandler() override { g_destroyThreads.record(); }
    void groupLoaded(AssetGroup*) override { m_events.push_back("group"); }
    void assetLoaded(AssetGroup*, int countSoFar) override {
        m_events.push_back("loaded " + std::to_string(countSoFar));
    }
    void assetFailed(AssetGroup* group, const String& path) override {
        if (!m_tolerate) {
            AssetLoadHandler::assetFailed(group, path);
        }
        m_events.push_back(std::string("failed ") + path.c_str());
    }
    std::vector<std::string> m_events;

private:
    bool m_tolerate;
};

// What Graphics::createImage was handed, as 0xAARRGGBB words.
class RecordedImage : public FakeImage {
public:
    RecordedImage(const void* pixels, int width, int height, int pitch)
        : FakeImage(width, height), m_pixels(size_t(width) * height) {
        for (int y = 0; y < height; ++y) {
            const uint32_t* row = reinterpret_cast<const uint32_t*>(
                static_cast<const uint8_t*>(pixels) + size_t(y) * pitch);
            std::copy(row, row + width, m_pixels.begin() + size_t(y) * width);
        }
    }
    uint32_t at(int x, int y) const { return m_pixels[size_t(y) * getWidth() + x]; }

private:
    std::vector<uint32_t> m_pixels;
};

// Only createImage does anything.
class ImageRecordingGraphics : public Graphics {
public:
    void setVideoMode(int, int) override {}
    void getViewportSize(float& w, float& h) const override { w = h = 0; }
    const Vector3& getViewportOffset() const override { return m_origin; }
    float getScale() const override { return 1; }
    void pushMatrix() override {}
    void popMatrix() override {}
    void translate(const Vector3&) override {}
    void rotate(float) override {}
    void scale(const Vector3&) override {}
    void loadIdentity() override {}
    void drawImage(Image*, const Vector3&, int, const Color&) override {}
    void drawImageScaled(Image*, const Vector3&, const Vector3&, int, const Color&) override {}
    void drawImageTiled(Image*, const Vector3&, const Vector3&, int) override {}
    void drawImageTiledPart(Image*, const Vector3&, const Vector3&, const Rect&, int,
                            const Color&) override {}
    void drawImagePart(Image*, const Vector3&, const Rect&, int, const Color&) override {}
    void drawImagePartScaled(Image*, const Vector3&, const Vector3&, const Rect&, int,
                             const Color&) override {}
    void drawSpriteFrame(Sprite*, int, const Vector3&, int, const Color&) override {}
    void drawSpriteFrameScaled(Sprite*, int, const Vector3&, const Vector3&, int,
                               const Color&) override {}
    void drawText(String, Font*, const Color&, const Vector3&) override {}
    void drawTextCentered(String, Font*, const Color&, const Vector3&) override {}
    void fillRect(const Color&, const Vector3&, const Vector3&) override {}
    void drawLine(const Vector3&, const Vector3&, const Color&, float) override {}
    void setClipRect(const Rect&) override {}
    void setClipRectTransformed(const Rect&) override {}
    void clearClipRect() override {}
    Image* createImage(const void* pixels, int byteCount, int width, int height,
                       int pitch) override {
        m_byteCountsMatch = m_byteCountsMatch && pitch * height == byteCount;
        return new RecordedImage(pixels, width, height, pitch);
    }
    Font* getFont(const String&, int) override { return nullptr; }
    void clear() override {}
    void present() override {}
    int getLogicalWidth() const override { return 800; }
    int getLogicalHeight() const override { return 600; }

    // Whether every createImage was given pitch x height bytes. Any thread.
    std::atomic<bool> m_byteCountsMatch{true};

private:
    Vector3 m_origin;
};
