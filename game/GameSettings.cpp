/*
 * Turns the chosen players, mode and difficulty numbers into text, a high-score list and a game
 * number. The text getters look the current field of m_key up in the tables below, so they follow
 * the setters at once. The game number is either fixed by setSeed or drawn anew by getSeed, with
 * m_seedFixed deciding which.
 */
#include "game/GameSettings.h"

#include "core/MersenneTwister.h"
#include "game/Difficulty.h"
#include "game/GameMode.h"
#include "records/HighScoreTable.h"

namespace {

struct Choice {
    const char* name;
    const char* description;
};

const Choice kPlayers[] = {
    {"Single Player", "A game for one."},
    {"Multiplayer", "Play with a friend!"},
};

// The row index is the GameModes::Mode number. The assertion below checks the number of rows but
// not their order, so a misplaced row would show another mode's text.
const Choice kModes[] = {
    {"Single Game", "Clear the board\nand try to get\nthe high score!"},
    {"Armageddon", "Race against time\nfor a high score!"},
    {"Puzzle", "Can you clear\nall of the puzzles?"},
    {"Journey", "Save the Bloops\nin this epic adventure!"},
    {"Spider", "You control the cannon,\nyour friend controls the\nspider. Work together\nto "
               "save the Bloops!"},
    {"Tournament", "Take turns competing\nfor a high score!"},
};
static_assert(sizeof(kModes) / sizeof(kModes[0]) == GameModes::kCount, "one row per mode");

const Choice kDifficulties[] = {
    {"Child", "An easy mode that\nteaches you to aim."},
    {"Easy", "Good for new\nplayers."},
    {"Medium", "Not too difficult,\ngood for casual play."},
    {"Hard", "For puzzle game\nveterans."},
    {"Evil", "Bloop Masters Only."},
    {"Custom", "Create your own\ndifficulty!"},
};
static_assert(sizeof(kDifficulties) / sizeof(kDifficulties[0]) == Difficulties::kCount,
              "one row per difficulty");

template <size_t N> const Choice* lookUp(const Choice (&table)[N], int32_t value) {
    // The sign is tested before the cast, because a negative value would turn into a huge size_t.
    if (value < 0 || static_cast<size_t>(value) >= N) {
        return nullptr;
    }
    return &table[value];
}

// v itself for v >= 0, every bit inverted for v < 0: always 0..2147483647.
uint32_t fold(int32_t v) {
    // The shift gives 0 for v >= 0 and -1, all bits set, for v < 0, so the xor leaves 5 as 5 and
    // turns -5 into 4.
    return static_cast<uint32_t>(v ^ (v >> 31));
}

} // namespace

GameSettings::GameSettings(MersenneTwister* generator) : m_generator(generator) {}

String GameSettings::getPlayersName() const {
    const Choice* choice = lookUp(kPlayers, m_key.players);
    return choice != nullptr ? String(choice->name) : String();
}

String GameSettings::getPlayersDescription() const {
    const Choice* choice = lookUp(kPlayers, m_key.players);
    return choice != nullptr ? String(choice->description) : String();
}

String GameSettings::getModeName() const {
    const Choice* choice = lookUp(kModes, m_key.mode);
    return choice != nullptr ? String(choice->name) : String();
}

String GameSettings::getModeDescription() const {
    const Choice* choice = lookUp(kModes, m_key.mode);
    return choice != nullptr ? String(choice->description) : String();
}

String GameSettings::getDifficultyName() const {
    const Choice* choice = lookUp(kDifficulties, m_key.difficulty);
    return choice != nullptr ? String(choice->name) : String();
}

String GameSettings::getDifficultyDescription() const {
    const Choice* choice = lookUp(kDifficulties, m_key.difficulty);
    return choice != nullptr ? String(choice->description) : String();
}

HighScoreList* GameSettings::getHighScoreList() const {
    return m_highScores != nullptr ? &m_highScores->getList(m_key) : nullptr;
}

void GameSettings::setSeed(int32_t v) {
    m_seed = fold(v);
    // A separate flag is needed because 0 is itself a valid game number.
    m_seedFixed = 1;
}

uint32_t GameSettings::getSeed() {
    if (m_seedFixed != 0) {
        return m_seed;
    }
    // The draw is not stored, so each call without a fixed number gives a new one; a caller that
    // needs it twice must keep it.
    return fold(m_generator->nextInt(0xFFFFFFFFu));
}
