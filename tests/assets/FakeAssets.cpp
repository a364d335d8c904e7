/*
 * Bodies of the fakes, which log the thread of each finish or destruction and keep a live count,
 * plus a loader that signals entry before it can block at its gate.
 */
#include "tests/assets/FakeAssets.h"

#include "core/AssetIO.h"

ThreadLog g_finishThreads;
ThreadLog g_destroyThreads;
std::atomic<int> g_liveAssets{0};

LoadedImage::~LoadedImage() {
    g_destroyThreads.record();
    --g_liveAssets;
}

void LoadedImage::finishLoad() {
    g_finishThreads.record();
    m_finished = true;
}

FakeSound::~FakeSound() {
    g_destroyThreads.record();
    --g_liveAssets;
}

Asset* FakeLoader::load(LoadContext&, AssetIO* stream) {
    m_entered.post();
    if (m_latched) {
        m_gate.wait();
    }
    std::string bytes;
    char c;
    while (stream->read(&c, 1, 1) == 1) {
        bytes += c;
    }
    // Counted and posted before the bad-data check, so a load that throws still releases
    // waitForLoads.
    ++m_loads;
    m_loadsDone.post();
    if (bytes.compare(0, 3, "bad") == 0) {
        throw kFileLoaderBadData;
    }
    if (m_sounds) {
        return new FakeSound();
    }
    return new LoadedImage(bytes);
}
