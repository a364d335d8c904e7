#pragma once
// The model's half of moving on to the next level, shared by the game screen
// and the headless runner: a new Game for the rules' next level (the caller
// has called Rules::nextLevel), seeded with seed, that starts with the old
// game's score, carries its statistics on and stays cheesy when the old one
// was. Only the first level of a game is seeded with the game number; later
// levels are seeded with the clock. The caller points everything that holds
// the old game at the new one and deletes the old game last.

#include <cstdint>
#include <memory>

class Game;
class GameHost;
class GameServices;
class Rules;

std::unique_ptr<Game> nextLevelGame(const Game& previous, GameServices* services, GameHost* host,
                                    Rules* rules, uint32_t seed);
