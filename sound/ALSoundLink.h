#pragma once

#include <mutex>
#include <set>

#include <AL/al.h>

// What an ALSoundPlayer and the ALSounds it made share: the effect sources, the buffers still
// alive, and whether the player (and with it the audio context) still exists. Sounds may
// outlive the player -- the application deletes the player before the asset manager -- so each
// sound holds this link rather than the player, and a sound whose player is gone only frees
// memory. A silent player's link is never alive. Held through std::shared_ptr; the lock makes
// it safe to drop a sound on either thread.
struct ALSoundLink {
    static const int kEffectSourceCount = 8;

    std::mutex m_lock;
    // AL calls may be made: the player lives and its context is current.
    bool m_alive = false;
    ALuint m_effectSources[kEffectSourceCount] = {};
    // Buffers uploaded by sounds and not deleted yet.
    std::set<ALuint> m_liveBuffers;
};
