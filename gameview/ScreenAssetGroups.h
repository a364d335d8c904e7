#pragma once
// The game screen's asset groups: its own group, where each game's rules and piece set add
// their pictures, and the background group of the level on display. A game's pictures stay in
// the own group until the next game is prepared, and leave it then, before the next game adds
// its own. The first background is queued when a game is prepared and, once waited for, a
// picture that failed is replaced from the rotation (three tries in all, then the flat
// background); each next level gets a new group, and a replacement the background loader makes
// is handed over here.
//
// One instance lives as long as the game screen and owns both groups; a group it lets go of is
// retired through the asset manager, so a load still queued finishes first. The application is
// not owned. Main thread only.

#include "assets/AssetGroup.h"
#include "core/String.h"

#include <cstdint>
#include <functional>
#include <vector>

class Application;
class Image;

class ScreenAssetGroups {
public:
    explicit ScreenAssetGroups(Application* app);
    ScreenAssetGroups(const ScreenAssetGroups&) = delete;
    ScreenAssetGroups& operator=(const ScreenAssetGroups&) = delete;

    AssetGroup* getOwnGroup() const { return m_ownGroup.get(); }
    // The level's background group; null before the first game and after leave.
    AssetGroup* getBackgroundGroup() const { return m_group.get(); }

    // A new game's pictures: the previous game's leave the own group first (once it is
    // unloaded), then fill adds this game's to it, and what it added is kept for the next call.
    void fillOwnGroup(const std::function<void(AssetGroup* own)>& fill);

    // A new background group with levelPath, or one picture of the rotation when it is empty,
    // queued; its failures only leave an empty entry.
    void loadFirst(const String& levelPath);
    // After the first group was waited for: a picture that failed leaves the rotation (unless
    // it is the level's own) and another is tried, each waited for.
    void recoverFirst(const String& levelPath);
    // The first picture of the background group, or null.
    Image* getPicture() const;
    // A new, idle background group for the next level with levelPath or one of the rotation;
    // the picture's asset id, or -1 when there is none.
    int32_t startNextLevel(const String& levelPath);
    // The background group is now group (owned from here on).
    void handOver(AssetGroup* group) { m_group.reset(group); }
    // The background group goes; with all, the own group too.
    void release(bool all);

private:
    // Queues a new background group of path, when not empty.
    void queueGroup(const String& path, bool external);
    // The previous game's entries leave the own group, unless it is loaded or queued.
    void dropPreviousEntries();

    Application* m_app;
    AssetGroupPtr m_ownGroup;
    AssetGroupPtr m_group;
    // Paths the current game put into the own group; they go before the next game adds its own.
    std::vector<String> m_gameEntries;
};
