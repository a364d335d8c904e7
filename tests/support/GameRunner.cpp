/*
 * Plays whole games headless and turns them into text that can be compared. Script commands or
 * random aims drive the game, and stepUntil() and wait() advance the fake services. The game
 * reports back through LevelFlowHost, whose callbacks make the runner pass the event to the rules,
 * swap in the next level's game or note the end. Lines about levels and turns gather in
 * m_levelLines until taken, and dump() prints the current state. Since m_game may be replaced
 * during a step, a pointer to it must not be used across one.
 */
#include "tests/support/GameRunner.h"

#include "assets/ThemeSlots.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "game/JourneyRules.h"
#include "game/LevelChange.h"
#include "game/PuzzleRules.h"
#include "game/RulesFactory.h"
#include "game/Spider.h"
#include "game/SpiderControl.h"
#include "game/SpiderRules.h"
#include "game/TournamentRules.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/BoardInvariants.h"
#include "tests/support/FakeTheme.h"
#include "tests/support/RecordingSoundPlayer.h"

#include <cstdio>
#include <sstream>

namespace {

// Accepts two ranges of kinds, the colours and the span from kRowbuilder to kWildcard; a kind
// outside both fails the check after a shot.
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

// As RecordingSoundPlayer::describe, but a firework's bang (which of the two
// and its pan come from the cosmetic generator) is only "bang".
std::string soundsText(const std::vector<RecordingSoundPlayer::Played>& played) {
    std::string text;
    for (const RecordingSoundPlayer::Played& sound : played) {
        char entry[32];
        if (sound.slot == kSoundFirework || sound.slot == kSoundFireworkOther) {
            std::snprintf(entry, sizeof(entry), "bang");
        } else {
            std::snprintf(entry, sizeof(entry), "%d@%g", sound.slot,
                          static_cast<double>(sound.pan));
        }
        if (!text.empty()) {
            text += ' ';
        }
        text += entry;
    }
    return text;
}

std::string orDash(const String& text) {
    return text.empty() ? std::string("-") : std::string(text.c_str());
}

} // namespace

ProgressStore* LevelFlowHost::getProgressStore() {
    return &m_runner->progress();
}

void LevelFlowHost::levelWon() {
    RecordingGameHost::levelWon();
    m_runner->levelWon();
}

void LevelFlowHost::levelDone() {
    m_runner->levelDone();
}

void LevelFlowHost::nextLevel() {
    RecordingGameHost::nextLevel();
    m_runner->nextLevel();
}

void LevelFlowHost::gameOver() {
    m_runner->gameOver();
}

void LevelFlowHost::showTournamentResults(const std::vector<int32_t>& totals,
                                          const std::vector<std::vector<int32_t>>& roundScores,
                                          int32_t nextPlayer) {
    RecordingGameHost::showTournamentResults(totals, roundScores, nextPlayer);
    m_runner->tableShown(totals, roundScores, nextPlayer);
}

void LevelFlowHost::showJourneyMap(int32_t legs, int32_t mapImage, int32_t linesImage,
                                   int32_t glowImage) {
    RecordingGameHost::showJourneyMap(legs, mapImage, linesImage, glowImage);
    // A key release closes the map at once.
    nextLevel();
}

// The order matters: the saved record and continueGame are set before createRules(), which gets
// the params and the host that leads to the store; the game comes after the rules and services it
// points to.
GameRunner::GameRunner(const GameRunSetup& setup)
    : m_setup(setup), m_params(setup.params), m_services(new FakeGameServices),
      m_host(this, setup.params.getGameTypeKey()) {
    m_services->setMagicChance(setup.magicChance);
    m_services->setOriginalSounds(setup.originalSounds == 1);
    if (setup.continueRecord.present) {
        int32_t extra = 0;
        // Puzzle records are told apart by set as well as by game type, so the key needs the set's
        // extra number; other modes use 0.
        if (m_params.mode == GameModes::kPuzzle) {
            const PuzzleSetChoice& set = setup.puzzleSet;
            extra = openPuzzleSet(set.path, set.builtIn, set.openPackage).progressExtra();
        }
        int32_t* record = m_progress.get(m_params.getGameTypeKey(), extra);
        record[0] = setup.continueRecord.level;
        record[1] = setup.continueRecord.score;
        m_params.continueGame = 1;
    }
    m_rules = createRules(m_params, &m_host, setup.puzzleSet);
    m_game.reset(new Game(m_services.get(), &m_host, m_rules.get(), m_params.seed, 0));
    m_game->getCosmeticRandom()->seed(setup.cosmeticSeed);
    // Called before start(), so that m_endTold and the turn's shot count are fresh for any
    // callback start() makes.
    levelStarted(m_params.seed);
    m_game->start();
}

GameRunner::~GameRunner() {
    // The game goes first, as it was given plain pointers to the rules and the services.
    m_game.reset();
    m_rules = nullptr;
    m_services.reset();
}

bool GameRunner::isTournament() const {
    return dynamic_cast<const TournamentRules*>(m_rules.get()) != nullptr;
}

void GameRunner::tableShown(const std::vector<int32_t>& totals,
                            const std::vector<std::vector<int32_t>>& roundScores,
                            int32_t nextPlayer) {
    // A negative nextPlayer marks the last table, after which no turn follows. Scores {300, -1}
    // with a total of 300 for the first player print as "player 1: 300 - = 300".
    if (nextPlayer < 0) {
        m_levelLines += "FINAL\n";
    } else {
        m_levelLines += "TABLE next=" + std::to_string(nextPlayer) + "\n";
    }
    for (size_t i = 0; i < totals.size(); ++i) {
        m_levelLines += "player " + std::to_string(i + 1) + ":";
        for (const int32_t score : roundScores[i]) {
            m_levelLines += " " + (score < 0 ? std::string("-") : std::to_string(score));
        }
        m_levelLines += " = " + std::to_string(totals[i]) + "\n";
    }
    if (nextPlayer >= 0) {
        // "Next Round", then "Ok" on the "Next Player" message.
        nextLevel();
    }
}

bool GameRunner::keepsLevelLines() const {
    return m_params.mode == GameModes::kArmageddon || m_params.mode == GameModes::kPuzzle ||
           m_params.mode == GameModes::kJourney;
}

// Resets what belongs to one level or turn and writes its header. A tournament turn also gets a
// full dump of its opening board, which empties the recorded sounds as any dump does; other modes
// outside keepsLevelLines() write nothing.
void GameRunner::levelStarted(uint32_t seed) {
    ++m_levelsStarted;
    m_endTold = false;
    m_turnShots = 0;
    if (const TournamentRules* tournament = dynamic_cast<const TournamentRules*>(m_rules.get())) {
        m_levelLines += "turn player=" + std::to_string(tournament->getCurrentPlayer() + 1) +
                        " round=" + std::to_string(tournament->getCurrentRound() + 1) + "\n";
        m_levelLines += dump();
        return;
    }
    if (!keepsLevelLines()) {
        return;
    }
    int32_t index = 0;
    if (const JourneyRules* journey = dynamic_cast<const JourneyRules*>(m_rules.get())) {
        index = journey->getLevel();
    } else if (const PuzzleRules* puzzle = dynamic_cast<const PuzzleRules*>(m_rules.get())) {
        index = puzzle->getIndex();
    }
    m_levelLines += "level " + std::to_string(index) + " title \"" + m_game->getTitle().c_str() +
                    "\" seed " + std::to_string(seed) + " background " +
                    orDash(m_rules->getBackgroundPath()) + " music " +
                    orDash(m_rules->getMusicPath()) + "\n";
}

// Swapped out, so each line is handed over once however often this is called.
std::string GameRunner::takeLevelLines() {
    std::string lines;
    lines.swap(m_levelLines);
    return lines;
}

// An empty string means the mode keeps no progress line, "progress none" that it does but nothing
// is stored under this key.
std::string GameRunner::progressLine() const {
    if (!keepsLevelLines()) {
        return std::string();
    }
    int32_t extra = 0;
    if (const PuzzleRules* puzzle = dynamic_cast<const PuzzleRules*>(m_rules.get())) {
        extra = puzzleProgressExtra(puzzle->getSetCrc());
    }
    const int32_t* record = m_progress.find(m_params.getGameTypeKey(), extra);
    if (record == nullptr) {
        return "progress none\n";
    }
    return "progress " + std::to_string(record[0]) + " " + std::to_string(record[1]) + " " +
           std::to_string(record[2]) + "\n";
}

void GameRunner::levelWon() {
    m_rules->levelWon(m_services.get(), m_game.get());
}

void GameRunner::levelDone() {
    m_rules->levelDone(m_services.get(), m_game.get(), &m_host);
}

// Moves on to the next level, or tells the rules the game is over when there is none. m_endTold
// lets that end reach the rules once, even if it is asked for again.
void GameRunner::nextLevel() {
    if (!m_rules->hasNextLevel()) {
        if (m_endTold) {
            return;
        }
        m_endTold = true;
        m_rules->gameOver(m_services.get(), m_game.get(), &m_host, nullptr, true);
        return;
    }
    m_rules->nextLevel();
    // The seed is the virtual clock, so the same setup and the same steps deal the same level
    // again.
    const uint32_t seed = m_services->getTicks();
    std::unique_ptr<Game> next =
        nextLevelGame(*m_game, m_services.get(), &m_host, m_rules.get(), seed);
    next->getCosmeticRandom()->seed(m_setup.cosmeticSeed);
    // The old game goes last: the tally that asked for this is still in its
    // update, holding itself.
    m_game.swap(next);
    next.reset();
    levelStarted(seed);
    m_game->start();
}

void GameRunner::gameOver() {
    if (m_endTold) {
        return;
    }
    m_endTold = true;
    m_rules->gameOver(m_services.get(), m_game.get(), &m_host, nullptr, false);
}

// Does nothing once the game has ended or its end was told, so for one level the rules hear of an
// end or an abandonment, not both.
void GameRunner::abandon() {
    if (m_game->isEnded() || m_endTold) {
        return;
    }
    m_endTold = true;
    m_rules->gameAbandoned(m_services.get(), m_game.get(), &m_host, nullptr);
}

// Press and release are queued together and reach the handlers in the same step, at one clock
// reading; the clock then moves on by stepMs. An unknown name returns false and no time passes.
bool GameRunner::pressKey(const std::string& name) {
    static const struct {
        const char* name;
        int key;
    } kKeys[] = {
        {"up", SpiderControl::kKeyUp},
        {"down", SpiderControl::kKeyDown},
        {"left", SpiderControl::kKeyLeft},
        {"right", SpiderControl::kKeyRight},
        {"w", 'w'},
        {"a", 'a'},
        {"s", 's'},
        {"d", 'd'},
        {"space", SpiderControl::kKeySpace},
    };
    for (const auto& entry : kKeys) {
        if (name == entry.name) {
            m_services->queueKeyDown(entry.key);
            m_services->queueKeyUp(entry.key);
            m_services->step(m_setup.stepMs);
            return true;
        }
    }
    return false;
}

std::string GameRunner::spiderLine() const {
    const SpiderRules* rules = dynamic_cast<const SpiderRules*>(m_rules.get());
    if (rules == nullptr || rules->getSpider() == nullptr) {
        return std::string();
    }
    const Spider* spider = rules->getSpider();
    char line[160];
    std::snprintf(line, sizeof(line),
                  "spider pos=%d,%d target=%d,%d dir=%d busy=%d carried=%d points=%d\n",
                  spider->getPosition().row, spider->getPosition().col, spider->getTarget().row,
                  spider->getTarget().col, spider->getWebDirection(), spider->isBusy() ? 1 : 0,
                  spider->getCarried().kind, spider->getPoints());
    return line;
}

void GameRunner::aim(float dx) {
    m_game->aim(dx * kAimFactor);
}

// Game::aim() takes a change, not a position, so the difference is passed: from 30 to -10 is -40.
void GameRunner::aimAt(float angle) {
    m_game->aim(angle - m_game->getAim());
}

// Tests the condition before the time, so one that already holds costs no step. The wait is
// counted in whole steps: with stepMs 16 and a patience of 100 it gives up after 7 steps, at 112.
// stepMs must be above zero, or waited never grows.
bool GameRunner::stepUntil(const std::function<bool()>& done, uint32_t patience) {
    uint32_t waited = 0;
    while (!done()) {
        if (waited >= patience) {
            return false;
        }
        m_services->step(m_setup.stepMs);
        waited += m_setup.stepMs;
    }
    return true;
}

// True means no failure, not that a shot was made: when the run is over, nothing is fired. Callers
// compare m_shots before and after to tell the two apart.
bool GameRunner::fire(std::string* error) {
    if (!stepUntil([this] { return m_game->isCannonReady() || isOver(); }, kPatienceMs)) {
        *error = "the cannon was not ready within 10 s";
        return false;
    }
    if (isOver()) {
        return true;
    }
    // Read before firing, because the queue has moved on by the time the shot settles.
    const uint8_t kind = m_game->getCannonPiece().kind;
    m_game->arm();
    m_game->fire();
    if (kind < 13) {
        ++m_fired[kind];
    }
    ++m_shots;
    ++m_turnShots;
    // While the game goes on, a resolved shot is not enough: the cannon must be ready again, so
    // the dump that follows shows the queue for the next shot. An ended game is not waited on for
    // that.
    const auto settled = [this] {
        return m_game->isEnded() || (m_game->isShotResolved() && m_game->isCannonReady());
    };
    if (!stepUntil(settled, kPatienceMs)) {
        *error = "shot " + std::to_string(m_shots) + " did not resolve within 10 s";
        return false;
    }
    return true;
}

void GameRunner::wait(uint32_t ms) {
    while (ms > 0) {
        // The last step is cut to what is left: 50 ms at stepMs 16 runs as 16, 16, 16 and 2.
        const uint32_t step = ms < m_setup.stepMs ? ms : m_setup.stepMs;
        m_services->step(step);
        ms -= step;
    }
}

// A cleared level's game stays ended until nextLevel() swaps in its successor, so this steps
// through the gap. It also succeeds when the run is over, which callers must tell apart
// themselves.
bool GameRunner::awaitLevel(std::string* error) {
    if (stepUntil([this] { return !m_game->isEnded() || isOver(); }, kPatienceMs)) {
        return true;
    }
    *error = "the next level did not start within 10 s";
    return false;
}

bool GameRunner::isOver() const {
    // In a tournament the end of one game need not end the run, so the rules decide.
    if (const TournamentRules* tournament = dynamic_cast<const TournamentRules*>(m_rules.get())) {
        return tournament->isFinished();
    }
    if (!m_game->isEnded()) {
        return false;
    }
    // A cleared level with another to follow: the next one comes after the
    // tally.
    return m_game->isGameOver() || !m_rules->hasNextLevel();
}

// Prints the state as text and empties the sound record, so each dump lists the sounds since the
// one before. Calling it an extra time therefore changes what the next one prints.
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
    // The next number is drawn from a copy, so looking at the generator does not change the game.
    MersenneTwister copy(*m_game->getRandom());
    out << "rng " << copy.getIndex() << " " << copy.next() << "\n";
    const GameStatsRecord& stats = game->getStats();
    out << "stats";
    for (int i = 0; i < GameStatsRecord::kFieldCount; ++i) {
        // Left out, so runs that differ in this field alone give the same line.
        if (std::string(GameStatsRecord::fieldName(i)) == "gameTime") {
            continue;
        }
        out << " " << GameStatsRecord::fieldName(i) << "=" << stats.field(i);
    }
    out << "\n";
    RecordingSoundPlayer* sounds = m_services->getRecordingSoundPlayer();
    out << "sounds " << soundsText(sounds->getPlayed()) << "\n";
    sounds->clear();
    out << drawBoard(*board);
    out << spiderLine();
    return out.str();
}

// Returns the first broken rule, or an empty string. The cannon is exempt once the game has ended;
// the next piece is not.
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
    // The tables have told a tournament's end.
    if (isTournament()) {
        return "END";
    }
    // A lost level after cleared ones is a lost game.
    if (m_game->isGameOver()) {
        return "LOSS score " + std::to_string(m_game->getScore());
    }
    if (m_host.levelWonCalls() > 0) {
        return "WIN score " + std::to_string(m_game->getScore());
    }
    return "END";
}

// One command a line; empty lines and those starting with # are passed over but counted, so error
// messages name the true line. On failure out keeps what was appended before it.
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
            std::string reason;
            // An aim given while a cleared level waits for its successor would go to the game
            // about to be replaced.
            if (!awaitLevel(&reason)) {
                *error = where + reason;
                return false;
            }
            aim(dx);
        } else if (command == "wait") {
            long ms = -1;
            // Negative values are refused before the cast, which would turn -1 into a wait of
            // 4294967295 ms.
            if (!(words >> ms) || ms < 0) {
                *error = where + "wait needs a number of ms";
                return false;
            }
            wait(static_cast<uint32_t>(ms));
        } else if (command == "key") {
            std::string name;
            if (!(words >> name) || !pressKey(name)) {
                *error = where + "key needs one of up down left right w a s d space";
                return false;
            }
        } else if (command == "abandon") {
            abandon();
        } else if (command == "fire-until-end") {
            float dx = 0.0f;
            if (!(words >> dx)) {
                *error = where + "fire-until-end needs a number";
                return false;
            }
            std::string reason;
            if (!fireUntilEnd(dx, out, &reason)) {
                *error = where + reason;
                return false;
            }
        } else if (command == "pause") {
            m_game->pause();
        } else if (command == "resume") {
            m_game->resume();
        } else if (command == "dump") {
            out += takeLevelLines();
            out += dump();
        } else if (command == "fire") {
            // Not an error: a script may hold more shots than the game lasts.
            if (isOver()) {
                continue;
            }
            std::string reason;
            const int32_t before = m_shots;
            if (!fire(&reason)) {
                *error = where + reason;
                return false;
            }
            out += takeLevelLines();
            if (m_shots == before) {
                // The wait for the cannon ended the game instead.
                continue;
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
    // Picks up lines written since they were last taken, such as a final table.
    out += takeLevelLines();
    out += progressLine();
    return true;
}

// Aims once and keeps firing until this level ends, at most 200 shots; reaching that limit still
// returns true.
bool GameRunner::fireUntilEnd(float dx, std::string& out, std::string* error) {
    constexpr int kMostShots = 200;
    if (!awaitLevel(error)) {
        return false;
    }
    aim(dx);
    // Kept to compare, never to read through: the pointer differs once the next level's game has
    // been swapped in.
    const Game* const game = m_game.get();
    for (int i = 0; i < kMostShots && m_game.get() == game && !m_game->isEnded(); ++i) {
        const int32_t before = m_shots;
        if (!fire(error)) {
            return false;
        }
        out += takeLevelLines();
        if (m_shots == before) {
            break;
        }
        out += dump();
        const std::string failed = checkAfterShot();
        if (!failed.empty()) {
            *error = "after shot " + std::to_string(m_shots) + ": " + failed;
            return false;
        }
    }
    return true;
}

// Fires at random angles. Other modes make at most shots shots in all; a tournament counts them by
// turn, and since each new turn sets m_turnShots back to 0, it goes on until one turn has used
// them up or the tournament is finished.
bool GameRunner::runAuto(int shots, uint32_t aimSeed, std::string* out, std::string* error) {
    MersenneTwister aimer(aimSeed);
    const bool perTurn = isTournament();
    for (int i = 0; (perTurn ? m_turnShots : i) < shots && !isOver(); ++i) {
        if (!awaitLevel(error)) {
            return false;
        }
        // Spreads the draw over the range of aim; 0.5 lands in the middle.
        aimAt(Game::kAimMin + aimer.nextFloat() * (Game::kAimMax - Game::kAimMin));
        const int32_t before = m_shots;
        if (!fire(error)) {
            return false;
        }
        // The run ended before a shot could be made, so there is nothing to print or check.
        if (m_shots == before) {
            break;
        }
        if (out != nullptr) {
            *out += takeLevelLines();
            *out += dump();
        }
        const std::string failed = checkAfterShot();
        if (!failed.empty()) {
            *error = "after shot " + std::to_string(m_shots) + ": " + failed;
            return false;
        }
    }
    if (out != nullptr) {
        *out += takeLevelLines();
        *out += progressLine();
    }
    return true;
}

// Shows a setup as dealt, before any shot. A tournament's opening board appears twice, once from
// levelStarted() and once from dump().
std::string dumpDeal(const GameRunSetup& setup) {
    GameRunner runner(setup);
    return runner.takeLevelLines() + runner.dump();
}
