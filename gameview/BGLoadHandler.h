#pragma once
// Loads the next level's background picture on the loader thread and starts
// the cross-fade when it has arrived. When the picture fails, another load
// takes its place in a new background group: a picture of the rotation is
// dropped from the rotation and replaced by another; the level's own picture
// is tried once more, then one of the rotation. After three failed attempts
// the level goes on without a picture, so it always starts.
//
// The application, host (the game screen), view and rules are not owned; a
// dead visit token makes every callback do nothing. Each replacement group
// is handed over to the screen's background, which retires the failed one.

#include "assets/AssetLoadHandler.h"
#include "core/RefPtr.h"
#include "gameview/ScreenVisit.h"

#include <cstdint>
#include <functional>

class Application;
class BoardView;
class GameHost;
class Image;
class Rules;

class BGLoadHandler : public AssetLoadHandler {
public:
    static constexpr int32_t kMaxAttempts = 3;

    // Takes a replacement group, owned from then on.
    using HandOver = std::function<void(AssetGroup*)>;

    // attempt: 1 for the first load of a level's picture.
    BGLoadHandler(Application* app, GameHost* host, BoardView* view, int32_t assetId, Rules* rules,
                  ScreenVisit* visit, HandOver handOver, int32_t attempt = 1);

    void groupLoaded(AssetGroup* group) override;
    void assetLoaded(AssetGroup* group, int countSoFar) override;
    void assetFailed(AssetGroup* group, const String& path) override;

    // The load started in place of a failed one, or null.
    BGLoadHandler* getReplacement() const { return m_replacement.get(); }

private:
    void startFade(Image* picture);

    Application* m_app;
    GameHost* m_host;
    BoardView* m_view;
    int32_t m_assetId;
    Rules* m_rules;
    RefPtr<ScreenVisit> m_visit;
    HandOver m_handOver;
    int32_t m_attempt;
    bool m_failed = false;
    RefPtr<BGLoadHandler> m_replacement;
};
