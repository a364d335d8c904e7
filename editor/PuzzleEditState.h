#pragma once
// The puzzle editor's screen (screen id 6). For now it is an empty screen
// with a group of its own: entering and leaving it add and remove nothing,
// and the main menu offers no way in. Owned by the program entry.

#include "app/GameState.h"

class AssetGroup;

class PuzzleEditState : public GameState {
public:
    static constexpr int kStateId = 6;

    explicit PuzzleEditState(Application* app);
    ~PuzzleEditState() override;

    AssetGroup* getAssetGroup() override { return m_group; }
    void enter(Application* app) override;
    void leave(Application* app) override;

private:
    AssetGroup* m_group = nullptr;
};
