#pragma once
// The one-shot update handler that finishes the preferences dialog on the main-loop pass after
// OK or Cancel: it stops the music, applies and saves the edits when OK marked them, restarts
// a game's music paused, closes the dialog and takes itself off the update list. Made once for
// the store (which holds it) and bound to it; the store is not owned.

#include "app/UpdateHandler.h"

class Preferences;

class PreferenceController : public UpdateHandler {
public:
    explicit PreferenceController(Preferences* store) : m_store(store) {}
    ~PreferenceController() override = default;

    void update(Application* app, uint32_t milliseconds) override;

private:
    // Keys 10 to 13 that the dialog changed go to the sound player.
    void applySoundSettings(Application* app);
    // The main menu's gear link follows a changed key 4.
    void applyGearLink();
    // A running game's track played again and paused at once: the game's resume starts it.
    void restartGameMusic(Application* app);

    Preferences* m_store;
};
