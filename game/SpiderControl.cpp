/*
 * Turns a key press into a spider action together with its animation and sound. An aiming key goes
 * straight to the spider and starts a WebSlinger; space starts a SpiderMover only if the spider
 * agrees to begin a swap.
 */
#include "game/SpiderControl.h"

#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameServices.h"
#include "game/Spider.h"
#include "game/SpiderMover.h"
#include "game/WebSlinger.h"

namespace {

const Vector3 kOrigin(0.0f, 0.0f, 0.0f);

// The direction of an aiming key, or -1.
int32_t directionOf(int key) {
    switch (key) {
    case SpiderControl::kKeyUp:
    case 'w':
        return Spider::kUp;
    case SpiderControl::kKeyLeft:
    case 'a':
        return Spider::kLeft;
    case SpiderControl::kKeyRight:
    case 'd':
        return Spider::kRight;
    case SpiderControl::kKeyDown:
    case 's':
        return Spider::kDown;
    default:
        return -1;
    }
}

} // namespace

bool SpiderControl::keyDown(Application*, int key, char, int) {
    Game* game = m_spider->getGame();
    if (!game->isStarted() || game->isPaused() || game->isEnded()) {
        return false;
    }
    const int32_t direction = directionOf(key);
    // Zero is a real direction (kUp), so only -1 means that the key does not aim.
    if (direction >= 0) {
        m_spider->move(direction);
        // The local reference owns the new animation just until the spider has taken its own hold
        // on it.
        const RefPtr<WebSlinger> web = RefPtr<WebSlinger>::adopt(new WebSlinger(m_spider));
        m_spider->startAnimation(web.get());
        game->playSound(kSoundWeb, kNoAlternateSound, kOrigin);
    } else if (key == kKeySpace && m_spider->startCarry()) {
        const RefPtr<SpiderMover> mover = RefPtr<SpiderMover>::adopt(new SpiderMover(m_spider));
        m_spider->startAnimation(mover.get());
        game->playSound(kSoundSpiderMove, kNoAlternateSound, kOrigin);
    }
    game->getServices()->requestRedraw();
    return false;
}
