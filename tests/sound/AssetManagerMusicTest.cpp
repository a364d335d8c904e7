#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/FileLoader.h"
#include "assets/OggSoundLoader.h"
#include "assets/PackageFile.h"
#include "core/AssetIO.h"
#include "core/RefPtr.h"
#include "sound/ALSound.h"
#include "sound/ALSoundPlayer.h"
#include "sound/OggSoundStreamerFactory.h"
#include "tests/sound/OggEncoder.h"
#include "tests/sound/SoundPackage.h"

namespace {

const int kSlowLoadMs = 200;

// Stands in for a big image: takes its time on the loader thread and yields a tiny sound.
class SlowLoader : public FileLoader {
public:
    Asset* load(LoadContext& context, AssetIO*) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(kSlowLoadMs));
        std::unique_ptr<int16_t[]> pcm(new int16_t[64]());
        return context.createSound(std::move(pcm), 128, 1, 22050);
    }
};

// Keeps the paths of the assets that failed instead of ending the program.
class FailureList : public AssetLoadHandler {
public:
    void groupLoaded(AssetGroup*) override { m_done = true; }
    void assetLoaded(AssetGroup*, int) override {}
    void assetFailed(AssetGroup*, const String& path) override { m_failed.push_back(path.c_str()); }
    std::vector<std::string> m_failed;
    bool m_done = false;
};

// The game's own arrangement: music streamed from the package on the main thread while the
// loader thread reads and decodes a group from the same package, and the main thread blocks in
// waitForGroup for the help pages or a background.
TEST(AssetManagerMusic, MusicOutlastsAGroupWaitAndEffectsLoadThroughTheOggLoader) {
    const std::vector<uint8_t> gong =
        encodeOgg(toneSamples(500.0f, 0.5f, 22050, 1), 1, 22050).bytes;
    RefPtr<PackageFile> package = makeSoundPackage({
        {"BGM/Bloop's Breeze.ogg", encodeOgg(toneSamples(330.0f, 6.0f, 22050, 2), 2, 22050).bytes},
        {"Themes/default/Sounds/gong.ogg", gong},
        {"Images/a.slow", {1}},
        {"Images/b.slow", {2}},
        {"Images/c.slow", {3}},
        {"Images/d.slow", {4}},
    });

    AssetManager* manager = nullptr;
    std::unique_ptr<ALSoundPlayer> player(
        new ALSoundPlayer([&manager](const String& path) { return manager->openStream(path); }));
    manager = new AssetManager("/res/", package.get());
    manager->setMakers(nullptr, player.get());
    RefPtr<FileLoader> ogg = RefPtr<FileLoader>::adopt(new OggSoundLoader);
    RefPtr<FileLoader> slow = RefPtr<FileLoader>::adopt(new SlowLoader);
    manager->registerLoader("ogg", ogg.get());
    manager->registerLoader("slow", slow.get());
    RefPtr<SoundStreamerFactory> streamers =
        RefPtr<SoundStreamerFactory>::adopt(new OggSoundStreamerFactory);
    player->registerStreamerFactory("ogg", streamers.get());

    player->playMusic("BGM/Bloop's Breeze.ogg", true);
    ASSERT_TRUE(player->isMusicPlaying());
    for (int i = 0; i < 20; ++i) {
        manager->pump();
        player->update();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    AssetGroup* group = manager->newGroup();
    const int gongId = group->add("Themes/default/Sounds/gong.ogg", false);
    for (const char* path : {"Images/a.slow", "Images/b.slow", "Images/c.slow", "Images/d.slow"}) {
        group->add(path, false);
    }
    const auto start = std::chrono::steady_clock::now();
    manager->loadGroupAsync(group, nullptr);
    manager->waitForGroup(group);
    const double blocked =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(blocked, 0.75);
    player->update();
    EXPECT_EQ(player->underrunCount(), 0);
    ALint state = 0;
    alGetSourcei(player->getMusicSource(), AL_SOURCE_STATE, &state);
    EXPECT_EQ(state, AL_PLAYING);

    ALSound* sound = dynamic_cast<ALSound*>(manager->getSound(gongId));
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->getBuffer(), 0u);
    EXPECT_FALSE(sound->hasSamples());
    EXPECT_EQ(sound->getByteCount(), static_cast<int>(referenceDecode(gong).size()));
    player->playSound(sound, Vector3(0, 0, 0));

    // The application's order: the player goes first, while the group still holds its sounds.
    player.reset();
    delete group;
    delete manager;
}

} // namespace

namespace {

// A damaged effect fails its asset, which the game reports with its "Asset Load Error"; the
// rest of the group still loads.
TEST(AssetManagerMusic, UndecodableEffectsFailTheirAssetOnly) {
    const std::vector<uint8_t> good =
        encodeOgg(toneSamples(500.0f, 0.2f, 22050, 1), 1, 22050).bytes;
    RefPtr<PackageFile> package = makeSoundPackage({
        {"Sounds/good.ogg", good},
        {"Sounds/garbage.ogg", std::vector<uint8_t>(3000, 0x21)},
        {"Sounds/empty.ogg", {}},
        {"Sounds/three.ogg", encodeOgg(toneSamples(500.0f, 0.2f, 22050, 3), 3, 22050).bytes},
    });
    ALSoundPlayer player([](const String&) -> AssetIO* { return nullptr; });
    AssetManager manager("/res/", package.get());
    manager.setMakers(nullptr, &player);
    RefPtr<FileLoader> ogg = RefPtr<FileLoader>::adopt(new OggSoundLoader);
    manager.registerLoader("ogg", ogg.get());

    AssetGroup* group = manager.newGroup();
    const int goodId = group->add("Sounds/good.ogg", false);
    group->add("Sounds/garbage.ogg", false);
    group->add("Sounds/empty.ogg", false);
    group->add("Sounds/three.ogg", false);
    RefPtr<FailureList> handler = RefPtr<FailureList>::adopt(new FailureList);
    manager.loadGroupAsync(group, handler.get());
    manager.waitForGroup(group);

    EXPECT_TRUE(handler->m_done);
    EXPECT_EQ(handler->m_failed, (std::vector<std::string>{"Sounds/garbage.ogg", "Sounds/empty.ogg",
                                                           "Sounds/three.ogg"}));
    ALSound* sound = dynamic_cast<ALSound*>(manager.getSound(goodId));
    ASSERT_NE(sound, nullptr);
    EXPECT_NE(sound->getBuffer(), 0u);
    delete group;
}

} // namespace
