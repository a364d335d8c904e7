#pragma once
// What the game model needs of the program that runs it: the clock, the
// update and input lists its movers and end sequences join, the redraw
// request, the few settings it reads, the sound output and the theme's
// sounds. The game screen implements it over the application; headless runs
// over a fake that runs the lists itself. Not owned by the game: it outlives
// every game and every handler a game starts. Main thread only.
//
// A handler the game puts on these lists is called with no application it
// may use (the UpdateHandler and InputHandler argument); everything it needs
// comes through here.

#include "core/Vector3.h"
#include "game/GameClock.h"

#include <cstdint>

class InputHandler;
class Sound;
class UpdateHandler;

class GameServices : public GameClock {
public:
    ~GameServices() override = default;

    // As the application's lists: an update entry runs once a pass with the
    // milliseconds since it was added, and leaves at once when removed (every
    // entry of it); input goes newest first until a handler takes it.
    virtual void addUpdateHandler(UpdateHandler* handler) = 0;
    virtual void removeUpdateHandler(UpdateHandler* handler) = 0;
    virtual void addInputHandler(InputHandler* handler) = 0;
    virtual void removeInputHandler(InputHandler* handler) = 0;
    // Something the picture shows has changed.
    virtual void requestRedraw() = 0;

    // The settings the model reads, as the settings store holds them (its
    // defaults when there is none): the magic-piece chance in 1/10000,
    // whether the alternative piece sounds are chosen, whether the gong marks
    // the last piece of a colour.
    virtual int32_t getMagicChance() const = 0;
    virtual bool isOriginalSoundsOn() const = 0;
    virtual bool isGongOn() const = 0;
    // Wall-clock seconds as the settings store reads them for its random
    // choices; the game seeds its cosmetic generator from them.
    virtual uint32_t getSeconds() const = 0;

    // The theme's sound of a slot, or null.
    virtual Sound* getThemeSound(int slot) const = 0;
    // Plays sound at position (x pans from -1 to 1); nothing without sound output.
    virtual void playSound(Sound* sound, const Vector3& position) = 0;
};
