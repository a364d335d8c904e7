#include "editor/PuzzleEditState.h"

#include "app/Application.h"
#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"

PuzzleEditState::PuzzleEditState(Application* app) : GameState(app, kStateId) {
    if (AssetManager* assets = app->getAssetManager()) {
        m_group = assets->newGroup();
    }
}

PuzzleEditState::~PuzzleEditState() {
    delete m_group;
}

void PuzzleEditState::enter(Application*) {}

void PuzzleEditState::leave(Application*) {}
