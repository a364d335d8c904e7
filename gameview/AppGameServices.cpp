/*
 * Forwards the game model's requests to the application and looks up its settings, sounds and time
 * there. The settings store, theme and sound player are fetched anew on each call and may be
 * absent, in which case a default, a null sound or silence takes their place.
 */
#include "gameview/AppGameServices.h"

#include "app/Application.h"
#include "assets/Theme.h"
#include "settings/Preferences.h"
#include "sound/SoundPlayer.h"

#include <ctime>

uint32_t AppGameServices::getTicks() const {
    return m_app->getPlayTicks();
}

void AppGameServices::addUpdateHandler(UpdateHandler* handler) {
    // Handlers join the play list, but leave through the application's general removal call.
    m_app->addPlayUpdateHandler(handler);
}

void AppGameServices::removeUpdateHandler(UpdateHandler* handler) {
    m_app->removeUpdateHandler(handler);
}

void AppGameServices::addInputHandler(InputHandler* handler) {
    m_app->addInputHandler(handler);
}

void AppGameServices::removeInputHandler(InputHandler* handler) {
    m_app->removeInputHandler(handler);
}

void AppGameServices::requestRedraw() {
    // The model does not know where its pieces are drawn: the loop finds what changed.
    m_app->requestChangedRedraw();
}

// The shared lookup behind the three settings getters; without a store it yields the same default
// the store would define for the key.
int32_t AppGameServices::setting(int key) const {
    const Preferences* preferences = m_app->getPreferences();
    return preferences != nullptr ? preferences->getValue(key) : Preferences::defaultValue(key);
}

int32_t AppGameServices::getMagicChance() const {
    return setting(kPrefMagicChance);
}

bool AppGameServices::isOriginalSoundsOn() const {
    // Only the value 1 counts as on.
    return setting(kPrefOriginalSounds) == 1;
}

bool AppGameServices::isGongOn() const {
    return setting(kPrefGongSound) == 1;
}

uint32_t AppGameServices::getSeconds() const {
    const Preferences* preferences = m_app->getPreferences();
    // The store's own clock takes precedence over the system time.
    return preferences != nullptr ? preferences->seconds()
                                  : static_cast<uint32_t>(std::time(nullptr));
}

Sound* AppGameServices::getThemeSound(int slot) const {
    Theme* theme = m_app->getTheme();
    // A null result means that there is no theme, or whatever the theme returns for the slot.
    return theme != nullptr ? theme->getSound(slot) : nullptr;
}

void AppGameServices::playSound(Sound* sound, const Vector3& position) {
    if (SoundPlayer* player = m_app->getSoundPlayer()) {
        player->playSound(sound, position);
    }
}
