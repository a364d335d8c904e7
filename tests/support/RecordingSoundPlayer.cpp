/*
 * Logs effects as slot and pan and remembers only the current music state, so tests can ask what
 * was played. Effects switched off leave no entry, while each playMusic call counts as a start.
 */
#include "tests/support/RecordingSoundPlayer.h"

#include <cstdio>

void RecordingSoundPlayer::playSound(Sound* sound, const Vector3& position) {
    if (sound == nullptr || !m_effects) {
        return;
    }
    // The cast gives null for a sound of another class, hence the fallback slot.
    const SlotSound* slotSound = dynamic_cast<const SlotSound*>(sound);
    m_played.push_back(Played{slotSound != nullptr ? slotSound->getSlot() : -1, position.x});
}

void RecordingSoundPlayer::playMusic(const String& path, bool loop) {
    m_music = path;
    m_loop = loop;
    m_paused = false;
    ++m_musicStarts;
}

void RecordingSoundPlayer::stopMusic() {
    m_music = String();
    m_loop = false;
    m_paused = false;
}

Sound* RecordingSoundPlayer::createSound(std::unique_ptr<int16_t[]>, int, int, int) {
    return new SlotSound(-1);
}

std::string RecordingSoundPlayer::describe() const {
    std::string text;
    for (const Played& played : m_played) {
        // An int takes at most 11 characters and a %g float 12, so "3@-0.5" and longer entries
        // fit.
        char entry[32];
        std::snprintf(entry, sizeof(entry), "%d@%g", played.slot, static_cast<double>(played.pan));
        if (!text.empty()) {
            text += ' ';
        }
        text += entry;
    }
    return text;
}

int RecordingSoundPlayer::countOf(int slot) const {
    int n = 0;
    for (const Played& played : m_played) {
        if (played.slot == slot) {
            ++n;
        }
    }
    return n;
}
