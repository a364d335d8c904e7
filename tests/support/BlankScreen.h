#pragma once
// A screen of the given id that loads, draws and does nothing, for tests
// that only need a current screen to name: the settings store's choice of
// what to refresh, the trace's screen watcher.

#include "app/GameState.h"

class BlankScreen : public GameState {
public:
    BlankScreen(Application* app, int id) : GameState(app, id) {}
    AssetGroup* getAssetGroup() override { return nullptr; }
    void enter(Application*) override {}
    void leave(Application*) override {}
};
