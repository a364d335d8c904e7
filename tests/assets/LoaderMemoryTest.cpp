// Memory running out while the loader thread decodes an image: that file fails to load as any
// undecodable file does, the rest of its group loads, and the same file loads once memory is
// back. The allocations fail on purpose (AllocationFailure), on the loader thread itself.

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/BBImageLoader.h"
#include "assets/PackageFile.h"
#include "assets/SDLImageLoader.h"
#include "core/RefPtr.h"
#include "tests/assets/FakeAssets.h"
#include "tests/assets/PackageFixtures.h"
#include "tests/support/AllocationHook.h"
#include "tools/png/PngWriter.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Events = std::vector<std::string>;

// A size x size RGBA picture: a smooth pattern (a small file) or noise (a file about as large
// as its pixels).
std::string pngOf(int size, bool noisy) {
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * size * 4);
    uint32_t state = 12345;
    for (size_t i = 0; i < rgba.size(); ++i) {
        state = state * 1103515245u + 12345u;
        rgba[i] = noisy ? static_cast<uint8_t>(state >> 16) : static_cast<uint8_t>(i / 4096);
    }
    const std::vector<uint8_t> png = encodePng(rgba.data(), size, size, size * 4);
    return std::string(png.begin(), png.end());
}

class LoaderMemoryTest : public testing::Test {
protected:
    void SetUp() override {
        const TestPackage built =
            makeTestPackage({{"Images/smooth.png", pngOf(1024, false)},
                             {"Images/noisy.png", pngOf(1024, true)},
                             {"Images/small.png", pngOf(8, false)},
                             {"Themes/default/Images/bloops_default.png", pngOf(512, false)},
                             {"Images/pieces.bbd", "x"}});
        const RefPtr<PackageFile> package = RefPtr<PackageFile>::adopt(
            openTestPackage(writeTestFile("memory.bpk", built.m_bytes), built.m_signature));
        m_manager.reset(new AssetManager("/res/", package.get()));
        m_manager->setMakers(&m_graphics, nullptr);
        m_manager->registerLoader("png", RefPtr<SDLImageLoader>::adopt(new SDLImageLoader()).get());
        m_manager->registerLoader("bbd", RefPtr<BBImageLoader>::adopt(new BBImageLoader()).get());
    }
    void TearDown() override {
        AllocationFailure::disarm();
        m_groups.clear();
        m_manager.reset();
    }

    Events load(std::initializer_list<const char*> paths) {
        m_groups.emplace_back(m_manager->newGroup());
        AssetGroup* const group = m_groups.back().get();
        for (const char* path : paths) {
            group->add(path, false);
        }
        const RefPtr<RecordingHandler> handler =
            RefPtr<RecordingHandler>::adopt(new RecordingHandler());
        m_manager->loadGroupAsync(group, handler.get());
        m_manager->waitForGroup(group);
        return handler->m_events;
    }
    bool isLoaded(const char* path) {
        return m_manager->getImage(m_manager->getAssetId(path)) != nullptr;
    }

    ImageRecordingGraphics m_graphics;
    std::unique_ptr<AssetManager> m_manager;
    std::vector<std::unique_ptr<AssetGroup>> m_groups;
};

TEST_F(LoaderMemoryTest, AnAllocationThatFailsWhileDecodingFailsThatFileOnly) {
    const struct {
        const char* what;
        const char* path;
        size_t failFrom;
    } cases[] = {
        // The 4 MiB of pixels handed to the renderer cannot be had.
        {"the pixels of a large image", "Images/smooth.png", 2u << 20},
        // Nor can the buffer that holds the whole file (also about 4 MiB).
        {"the buffer of a large file", "Images/noisy.png", 3u << 20},
        // The piece atlas's pixels (512 KiB).
        {"the piece atlas", "Images/pieces.bbd", 256u << 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AllocationFailure::failFrom(c.failFrom);
        const Events events = load({"Images/small.png", c.path, "Images/small.png"});
        AllocationFailure::disarm();
        EXPECT_GT(AllocationFailure::refused(), 0) << "nothing failed: the case tests nothing";
        EXPECT_EQ(
            (Events{"loaded 1", std::string("failed ") + c.path, "loaded 2", "loaded 3", "group"}),
            events);
        EXPECT_FALSE(isLoaded(c.path));
        EXPECT_TRUE(isLoaded("Images/small.png"));

        // Nothing of the failure stays behind: with memory back, the same file loads.
        EXPECT_EQ((Events{"loaded 1", "group"}), load({c.path}));
        EXPECT_TRUE(isLoaded(c.path));
    }
    EXPECT_TRUE(m_graphics.m_byteCountsMatch);
}

} // namespace
