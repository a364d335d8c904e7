#pragma once
// The pictures of play that the model asks for but does not draw: the bursts
// (a puff where a piece is carried off, the rocks and smoke of an exploding
// Stone, one firework of a won level) and the bonus tally's panel while it
// counts. The game screen builds them (gameview/effects); a headless run
// has none and plays the same game. A burst draws only on the game's
// cosmetic generator, never on the one that plays. Not owned by the game.

#include "core/Color.h"
#include "core/Vector3.h"

class BonusTally;

class GameEffects {
public:
    enum class Burst {
        kClearPuff,  // a piece carried off the board
        kStoneBlast, // a Stone exploding at its cell's centre
        kFirework,   // one firework of a won level, in its colour
    };

    virtual ~GameEffects() = default;

    // position: board units, as the particle layer draws them; colour tints a firework only.
    virtual void burst(Burst kind, const Vector3& position, const Color& colour) = 0;
    // The tally's panel is shown from the first call until the second.
    virtual void showTally(BonusTally* tally) = 0;
    virtual void hideTally(BonusTally* tally) = 0;
    // Ends every burst at once; the game calls it when it goes.
    virtual void clear() = 0;
};
