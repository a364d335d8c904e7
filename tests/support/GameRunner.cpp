#include "tests/support/GameRunner.h"

#include "game/Game.h"
#include "game/GameMath.h"
#include "game/SingleGameRules.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardInvariants.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <cstdio>
#include <sstream>

namespace {

bool cannonReady(const Game* game) {
    return game->isCannonReady() || game->isEnded();
}

bool shotSettled(const Game* game) {
    return game->isEnded() || (game->isShotResolved() && game->isCannonReady());
}

bool playable(uint8_t kind) {
    return (kind >= BloopDesc::kFirstColour && kind <= BloopDesc::kLastColour) ||
           (kind >= BloopDesc::kRowbuilder && kind <= BloopDesc::kWildcard);
}

std::string queueText(const Game* game) {
    std::string text;
    text += kindSymbol(game->getCannonPiece().kind);
    text += '/';
    text += kindSymbol(game->getLoaderPiece().kind);
    text += '/';
    text += kindSymbol(game->getNextPiece().kind);
    return text;
}

} // namespace

GameRunner::GameRunner(const GameRunSetup& setup)
    : m_setup(setup), m_services(new FakeGameServices), m_host(setup.params.getGameTypeKey()) {
    m_services->setMagicChance(setup.magicChance);
    m_services->setOriginalSounds(setup.originalSounds == 1);
    m_rules = RefPtr<Rules>::adopt(new SingleGameRules(setup.params));
    m_game.reset(new Game(m_services.get(), &m_host, m_rules.get(), setup.params.seed, 0));
    m_game->getCosmeticRandom()->seed(setup.cosmeticSeed);
    m_game->start();
}

GameRunner::~GameRunner() {
    m_game.reset();
    m_rules = nullptr;
    m_services.reset();
}

void GameRunner::aim(float dx) {
    m_game->aim(dx * kAimFactor);
}

void GameRunner::aimAt(float angle) {
    m_game->aim(angle - m_game->getAim());
}

bool GameRunner::stepUntil(bool (*done)(const Game*), uint32_t patience) {
    uint32_t waited = 0;
    while (!done(m_game.get())) {
        if (waited >= patience) {
            return false;
        }
        m_services->step(m_setup.stepMs);
        waited += m_setup.stepMs;
    }
    return true;
}

bool GameRunner::fire(std::string* error) {
    if (!stepUntil(cannonReady, kPatienceMs)) {
        *error = "the cannon was not ready within 10 s";
        return false;
    }
    if (m_game->isEnded()) {
        return true;
    }
    const uint8_t kind = m_game->getCannonPiece().kind;
    m_game->arm();
    m_game->fire();
    if (kind < 13) {
        ++m_fired[kind];
    }
    ++m_shots;
    if (!stepUntil(shotSettled, kPatienceMs)) {
        *error = "shot " + std::to_string(m_shots) + " did not resolve within 10 s";
        return false;
    }
    return true;
}

void GameRunner::wait(uint32_t ms) {
    while (ms > 0) {
        const uint32_t step = ms < m_setup.stepMs ? ms : m_setup.stepMs;
        m_services->step(step);
        ms -= step;
    }
}

bool GameRunner::isOver() const {
    return m_game->isEnded();
}

std::string GameRunner::dump() {
    const Game* game = m_game.get();
    const Board* board = game->getBoard();
    std::ostringstream out;
    char danger[32];
    std::snprintf(danger, sizeof(danger), "%.9g", static_cast<double>(game->getDanger()));
    out << "shot " << m_shots << " score " << game->getScore() << " danger " << danger << " limit "
        << game->getDangerLimit() << " shift " << board->getCeilingShift() << " lowest "
        << board->getLowestRow() << " pieces " << board->getPieceCount() << " combo "
        << game->getCombo() << " queue " << queueText(game) << " ended "
        << (game->isEnded() ? 1 : 0) << "\n";
    MersenneTwister copy(*m_game->getRandom());
    out << "rng " << copy.getIndex() << " " << copy.next() << "\n";
    const GameStatsRecord& stats = game->getStats();
    out << "stats";
    for (int i = 0; i < GameStatsRecord::kFieldCount; ++i) {
        if (std::string(GameStatsRecord::fieldName(i)) == "gameTime") {
            continue;
        }
        out << " " << GameStatsRecord::fieldName(i) << "=" << stats.field(i);
    }
    out << "\n";
    RecordingSoundPlayer* sounds = m_services->getRecordingSoundPlayer();
    out << "sounds " << sounds->describe() << "\n";
    sounds->clear();
    out << drawBoard(*board);
    return out.str();
}

std::string GameRunner::checkAfterShot() {
    const std::string board = checkBoardInvariants(*m_game->getBoard(), true);
    if (!board.empty()) {
        return board;
    }
    if (!m_game->isEnded() && !playable(m_game->getCannonPiece().kind)) {
        return "the cannon holds kind " + std::to_string(m_game->getCannonPiece().kind);
    }
    if (!playable(m_game->getNextPiece().kind)) {
        return "the next piece is kind " + std::to_string(m_game->getNextPiece().kind);
    }
    return std::string();
}

std::string GameRunner::endLine() const {
    if (m_host.levelWonCalls() > 0) {
        return "WIN score " + std::to_string(m_game->getScore());
    }
    if (m_game->isGameOver()) {
        return "LOSS score " + std::to_string(m_game->getScore());
    }
    return "END";
}

bool GameRunner::runScript(const std::string& script, std::string& out, std::string* error) {
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        std::istringstream words(line);
        std::string command;
        if (!(words >> command) || command[0] == '#') {
            continue;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        if (command == "aim") {
            float dx = 0.0f;
            if (!(words >> dx)) {
                *error = where + "aim needs a number";
                return false;
            }
            aim(dx);
        } else if (command == "wait") {
            long ms = -1;
            if (!(words >> ms) || ms < 0) {
                *error = where + "wait needs a number of ms";
                return false;
            }
            wait(static_cast<uint32_t>(ms));
        } else if (command == "fire") {
            if (isOver()) {
                continue;
            }
            std::string reason;
            if (!fire(&reason)) {
                *error = where + reason;
                return false;
            }
            out += dump();
            const std::string failed = checkAfterShot();
            if (!failed.empty()) {
                *error = where + "after shot " + std::to_string(m_shots) + ": " + failed;
                return false;
            }
        } else {
            *error = where + "unknown command '" + command + "'";
            return false;
        }
    }
    return true;
}

bool GameRunner::runAuto(int shots, uint32_t aimSeed, std::string* out, std::string* error) {
    MersenneTwister aimer(aimSeed);
    for (int i = 0; i < shots && !isOver(); ++i) {
        aimAt(Game::kAimMin + aimer.nextFloat() * (Game::kAimMax - Game::kAimMin));
        if (!fire(error)) {
            return false;
        }
        if (out != nullptr) {
            *out += dump();
        }
        const std::string failed = checkAfterShot();
        if (!failed.empty()) {
            *error = "after shot " + std::to_string(m_shots) + ": " + failed;
            return false;
        }
    }
    return true;
}

std::string dumpDeal(const GameRunSetup& setup) {
    GameRunner runner(setup);
    return runner.dump();
}
