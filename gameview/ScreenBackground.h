#pragma once
// The game screen's asset groups: its own group, where the rules and the piece set add their
// pictures for the whole run, and the background group of the level on display. The first
// background is queued when a game is prepared and, once waited for, a picture that failed is
// replaced from the rotation (three tries in all, then the flat background); each next level
// gets a new group, and a replacement the background loader makes is handed over here.
//
// One instance lives as long as the game screen and owns both groups; a group it lets go of is
// retired through the asset manager, so a load still queued finishes first. The application is
// not owned. Main thread only.

#include "assets/AssetGroup.h"
#include "core/String.h"

#include <cstdint>

class Application;
class Image;

class ScreenBackground {
public:
    explicit ScreenBackground(Application* app);
    ScreenBackground(const ScreenBackground&) = delete;
    ScreenBackground& operator=(const ScreenBackground&) = delete;

    AssetGroup* getOwnGroup() const { return m_ownGroup.get(); }
    // The level's background group; null before the first game and after leave.
    AssetGroup* getGroup() const { return m_group.get(); }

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

    Application* m_app;
    AssetGroupPtr m_ownGroup;
    AssetGroupPtr m_group;
};
