/*
 * Ends the dialog in a single pass: music off, edits applied and saved if the store is dirty, a
 * game's music set up again, dialog closed. The apply steps pass on just the keys whose edited
 * value differs from the current one. When the dirty flag is not set, as after a plain Cancel, the
 * edits are not committed here.
 */
#include "frontend/PreferenceController.h"

#include "app/Application.h"
#include "app/GameState.h"
#include "app/ScreenIds.h"
#include "frontend/MainMenuState.h"
#include "frontend/PreferenceDialogFrontEnd.h"
#include "game/Rules.h"
#include "gameview/GameplayState.h"
#include "settings/Preferences.h"
#include "sound/SoundPlayer.h"

namespace {

bool edited(const Preferences& store, int key) {
    return store.getEditedValue(key) != store.getValue(key);
}

} // namespace

void PreferenceController::update(Application* app, uint32_t) {
    // Keeps this handler alive to the end of the call, even if closing the dialog or leaving the
    // update list drops another reference to it.
    const RefPtr<UpdateHandler> self(this);
    if (SoundPlayer* sound = app->getSoundPlayer()) {
        // Also ends a "Test Music" track.
        sound->stopMusic();
    }
    if (m_store->isDirty()) {
        // Both compare the edited values with the current ones, so they come before the commit.
        applySoundSettings(app);
        applyGearLink();
        m_store->commitEdits();
        m_store->save();
        // Left set, the flag would make a later Cancel commit its edits as well.
        m_store->setDirty(false);
    }
    // Comes after the commit, so that the music path is read from the store in its committed
    // state.
    restartGameMusic(app);
    m_store->closeDialog();
    app->removeUpdateHandler(this);
}

void PreferenceController::applySoundSettings(Application* app) {
    SoundPlayer* sound = app->getSoundPlayer();
    if (sound == nullptr) {
        return;
    }
    if (edited(*m_store, kPrefMusicOn)) {
        // Only 1 means on; any other value switches the music off.
        sound->setMusicEnabled(m_store->getEditedValue(kPrefMusicOn) == 1);
    }
    if (edited(*m_store, kPrefEffectsOn)) {
        sound->setEffectsEnabled(m_store->getEditedValue(kPrefEffectsOn) == 1);
    }
    if (edited(*m_store, kPrefMusicVolume)) {
        // Percent becomes a fraction: 75 gives 0.75. The divisor is a double because whole-number
        // division would turn everything below 100 into 0.
        sound->setMusicVolume(
            static_cast<float>(m_store->getEditedValue(kPrefMusicVolume) / 100.0));
    }
    if (edited(*m_store, kPrefEffectsVolume)) {
        sound->setEffectsVolume(
            static_cast<float>(m_store->getEditedValue(kPrefEffectsVolume) / 100.0));
    }
}

// Does nothing when the front end has no main menu; a changed key is still committed by update().
void PreferenceController::applyGearLink() {
    PreferenceDialogFrontEnd* frontEnd = PreferenceDialogFrontEnd::of(m_store);
    MainMenuState* menu = frontEnd != nullptr ? frontEnd->getMainMenu() : nullptr;
    if (menu == nullptr || !edited(*m_store, kPrefGearLink)) {
        return;
    }
    if (m_store->getEditedValue(kPrefGearLink) == 1) {
        menu->showGearLink();
    } else {
        menu->hideGearLink();
    }
}

void PreferenceController::restartGameMusic(Application* app) {
    GameState* current = m_store->getCurrentState();
    SoundPlayer* sound = app->getSoundPlayer();
    // Outside a game nothing is started again, so the music that update() stopped stays off as far
    // as this pass goes.
    if (current == nullptr || current->getId() != ScreenIds::kGame || sound == nullptr) {
        return;
    }
    // A level with a track of its own keeps it: the preferences' music would replace it for the
    // rest of the game.
    GameplayState* game = dynamic_cast<GameplayState*>(current);
    // Without a game or rules the path stays empty and the preferences' track is used; if that is
    // empty too, nothing plays.
    Rules* rules = game != nullptr ? game->getRules() : nullptr;
    String path = rules != nullptr ? rules->getMusicPath() : String();
    if (path.empty()) {
        path = m_store->getMusicPath();
    }
    if (path.empty()) {
        return;
    }
    sound->playMusic(path, true);
    sound->pauseMusic();
}
