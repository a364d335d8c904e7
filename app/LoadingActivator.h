#pragma once

// One delayed screen switch: told by the asset manager as the missing groups
// arrive, it steps the loading screen and, once every group is in, leaves the
// old screen and enters the new. At most one is pending at a time; the menu
// bar's inert rule and the one-switch rule ask getPending. The asset manager
// keeps it alive (thread-safe count) until its groups are reported.

#include <cstdint>
#include <vector>

#include "assets/AssetLoadHandler.h"
#include "core/RefPtr.h"

class Application;
class GameState;
class LoadingScreen;

class LoadingActivator : public AssetLoadHandler {
public:
    LoadingActivator(Application* app, GameState* from, GameState* to);
    ~LoadingActivator() override;

    // Before the loads are queued: waits for group as well.
    void addPending(AssetGroup* group);
    // Shows the loading screen for everything added so far.
    void showLoadingScreen();

    void groupLoaded(AssetGroup* group) override;
    void assetLoaded(AssetGroup* group, int countSoFar) override;

    // Abandons the switch (the user quits while it loads): the loading screen
    // goes and later reports do nothing.
    void cancel();

    int32_t getTotal() const { return m_total; }
    LoadingScreen* getLoadingScreen() const { return m_screen.get(); }

    // The switch now waiting for its assets, or null.
    static LoadingActivator* getPending();

private:
    void finish();
    void takeDownScreen();

    Application* m_app;
    GameState* m_from;
    GameState* m_to;
    RefPtr<LoadingScreen> m_screen;
    std::vector<AssetGroup*> m_pending;
    int32_t m_total = 0;
    bool m_done = false;
};
