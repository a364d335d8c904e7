/*
 * Runs one level from the filled board to its win or loss. A delivery begins in reload,
 * resolveShot judges the board after a shot, and loadCannon moves the loader piece up once the
 * shot is resolved and the bubble has arrived. m_ended is the gate shared by addDanger,
 * resolveShot, lose and win, so the first outcome stands. Cleared and dropped pieces both go
 * through carryOff, which registers a remover for each; the destructor undoes those registrations.
 */
#include "game/Game.h"

#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "core/Precondition.h"
#include "game/BloopMover.h"
#include "game/BloopRemover.h"
#include "game/BonusTally.h"
#include "game/BubbleActor.h"
#include "game/ClearPath.h"
#include "game/ElevatorActor.h"
#include "game/FallPath.h"
#include "game/FireworkLauncher.h"
#include "game/GameEffects.h"
#include "game/GameHost.h"
#include "game/GameServices.h"
#include "game/RobotActor.h"
#include "game/Scoring.h"
#include "game/Skullifier.h"
#include "game/SoundLookup.h"

#include <algorithm>

namespace {

// The magic chance is counted in parts of this number: a chance of 250 means 2.5 percent.
constexpr uint32_t kMagicDraw = 10000;
constexpr uint32_t kClearMs = 600;
constexpr uint32_t kDropMs = 600;
constexpr float kRecoilMs = 200.0f;

// Called from the initialiser list so that the check comes before the board and the cosmetic
// generator use the same pointer.
GameServices* requireServices(GameServices* services) {
    bloopRequire(services != nullptr, "a Game needs its services");
    return services;
}

} // namespace

// Faces and drift follow the wall clock, read where the music and background
// choices read it, so a test that fixes that clock fixes them all.
Game::Game(GameServices* services, GameHost* host, Rules* rules, uint32_t seed, int32_t startScore)
    : m_services(requireServices(services)), m_host(host), m_rules(rules),
      m_board(services, rules->getRows(), rules->getColumns()),
      m_dangerLimit(rules->getDangerSteps()), m_score(startScore),
      m_allowance(rules->getShotAllowance()), m_cosmetic(services->getSeconds()) {
    // Seeding must come before the fill and the first pieces, which draw from this generator in a
    // fixed order; the same seed then repeats them.
    m_random.seed(seed);
    m_rules->fillBoard(this, &m_board, &m_random);

    const float columns = static_cast<float>(m_board.getColumns());
    const float rows = static_cast<float>(m_board.getRows());
    m_size = Vector3((columns + 0.5f) * Board::kCellSize, (rows + 3.0f) * Board::kCellSize, 0.0f);
    m_cannonPosition = Vector3(m_size.x / 2.0f, m_size.y - 96.0f, 0.0f);

    // Chosen after the fill, because the choice depends on the colours present on the board.
    m_cannon = chooseNextPiece(true);
    m_next = chooseNextPiece(true);
    m_loader = m_next;

    m_shotResolved = 1;
    if (m_host != nullptr) {
        const GameTypeKey key = m_host->getGameTypeKey();
        m_stats.mode = key.mode;
        m_stats.diff = key.difficulty;
    }
    m_startTime = getTicks();
    m_combo = 0;

    m_robot.reset(new RobotActor(this));
    m_bubble.reset(new BubbleActor(this));
    m_bubble->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    m_elevator.reset(new ElevatorActor(this));
}

Game::~Game() {
    // An end sequence still running must not reach a game that is gone.
    if (m_skullifier.get() != nullptr) {
        m_skullifier->detach();
    }
    if (m_tally.get() != nullptr) {
        m_tally->detach();
    }
    // Movers still running would otherwise call into a game that is gone.
    const std::vector<RefPtr<BloopMover>> movers = m_movers;
    // The copy keeps the movers alive, and a forgetMover call during the loop would find an empty
    // list instead of changing the one being walked.
    m_movers.clear();
    for (const RefPtr<BloopMover>& mover : movers) {
        m_services->removeUpdateHandler(mover.get());
        // Movers that also listen to the board, as carryOff's removers do, must leave that list
        // too.
        if (BoardChangedHandler* listener = dynamic_cast<BoardChangedHandler*>(mover.get())) {
            m_board.removeListener(listener);
        }
        mover->forgetGame();
    }
    m_offboard.clear();
    if (m_launcher) {
        m_services->removeUpdateHandler(m_launcher.get());
    }
    if (m_effects != nullptr) {
        m_effects->clear();
    }
    // Each character takes its own movers off the application.
    m_robot.reset();
    m_bubble.reset();
    m_incoming.reset();
    m_elevator.reset();
}

uint32_t Game::getTicks() const {
    return m_services->getTicks();
}

// Unsigned subtraction stays right when the ticks wrap: a start 16 ms before the wrap and a
// reading 16 ms after it give 32.
uint32_t Game::getElapsed() const {
    return getTicks() - m_startTime;
}

void Game::start() {
    m_started = 1;
    m_cannonReady = 1;
    m_rules->start(m_services, this);
}

void Game::pause() {
    m_paused = 1;
    m_rules->pause(m_services, this);
}

// The flag is cleared last, so the rules see a paused game here just as they do in pause.
void Game::resume() {
    m_rules->resume(m_services, this);
    m_paused = 0;
}

void Game::arm() {
    if (m_cannonReady == 0 || m_cannon.isEmpty()) {
        return;
    }
    playSound(kSoundPrefire, kNoAlternateSound, Vector3(0.0f, 0.0f, 0.0f));
    m_armed = 1;
}

// The sum is clamped, not the step: from straight up, about 4.71, a delta of 2 stops at about
// 6.18.
void Game::aim(float delta) {
    m_aim += delta;
    m_aim = std::min(std::max(m_aim, kAimMin), kAimMax);
}

void Game::addScore(int32_t n) {
    m_score += n;
    m_stats.score = m_score;
}

// Shots beyond the allowance count as none left: 34 shots of 30 ask for the bonus of 0.
int32_t Game::getShotBonus() const {
    return shotBonus(std::max(m_allowance - m_shots, 0));
}

void Game::endCombo() {
    if (m_combo > m_stats.dropStreak) {
        m_stats.dropStreak = m_combo;
    }
    m_combo = 0;
}

// The fraction rises from 0 to just under 1 and then drops back to 0: 50 ms after a shot gives
// 0.25, 200 ms gives 0.
float Game::recoil() const {
    const float r = static_cast<float>(getTicks() - m_lastShotTime) / kRecoilMs;
    return r >= 1.0f ? 0.0f : r;
}

// The alternate replaces the slot before the lookup, so an alternate without a sound plays nothing
// and does not fall back to the first slot.
void Game::playSound(int slot, int alternateSlot, const Vector3& position) {
    if (alternateSlot != kNoAlternateSound && m_services->isOriginalSoundsOn()) {
        slot = alternateSlot;
    }
    Sound* sound = findSound(slot);
    if (sound == nullptr) {
        return;
    }
    m_services->playSound(sound, position);
}

Sound* Game::findSound(int slot) {
    if (m_soundLookup != nullptr) {
        return m_soundLookup->soundForSlot(slot);
    }
    return m_services->getThemeSound(slot);
}

// Each draw advances the gameplay generator, so adding, dropping or reordering one changes every
// later piece of the same seed.
BloopDesc Game::chooseNextPiece(bool allowMagic) {
    if (allowMagic) {
        const uint32_t r = static_cast<uint32_t>(m_random.nextInt(kMagicDraw));
        const uint32_t chance = static_cast<uint32_t>(m_services->getMagicChance());
        if (r < chance) {
            return BloopDesc(static_cast<uint8_t>(BloopDesc::kRowbuilder + m_random.nextInt(3)), 0);
        }
    }
    // An empty board offers no colour to match, so any of them may come.
    const int32_t present = m_board.colourCount();
    if (present == 0) {
        return BloopDesc(static_cast<uint8_t>(1 + m_random.nextInt(BloopDesc::kColourCount)), 0);
    }
    // k starts as a rank among the colours present, and the loop steps it past each absent one.
    // With 1, 3 and 4 present and k = 2, colour 2 is missing, so k becomes 3, and colour 3 is
    // chosen.
    int32_t k = 1 + m_random.nextInt(static_cast<uint32_t>(present));
    for (int32_t c = BloopDesc::kFirstColour; c <= BloopDesc::kLastColour; ++c) {
        if (c <= k && m_board.countOfKind(static_cast<uint8_t>(c)) == 0) {
            ++k;
        }
    }
    return BloopDesc(static_cast<uint8_t>(k), 0);
}

// The limit itself is still allowed and the excess is not carried over: with a limit of 8,
// reaching 8.0 does nothing, while 8.5 resets to 0 and calls the rules. Negative deltas stop at 0.
void Game::addDanger(float delta) {
    if (m_ended != 0) {
        return;
    }
    m_danger = std::max(0.0f, m_danger + delta);
    if (m_danger > static_cast<float>(m_dangerLimit)) {
        m_danger = 0.0f;
        m_rules->onDangerFull(m_services, this, &m_board, &m_random);
        // Tested after the rules have acted, since they are handed the board and may change it.
        if (m_board.overflow()) {
            lose();
        }
    }
}

void Game::resolveShot() {
    if (m_ended != 0) {
        m_shotResolved = 1;
        return;
    }
    // True when nothing but skulls is left. They are then scored and carried off by group, which
    // lets the level count as cleared below.
    if (m_board.getPieceCount() == m_board.countOfKind(BloopDesc::kSkull)) {
        Board::GroupList skulls;
        m_board.groupsOfKind(skulls, BloopDesc::kSkull);
        for (BloopGroup* group : skulls) {
            // Score and transport read the group, so both come before its removal.
            addScore(transportScore(group->size()));
            transportGroup(group);
            m_board.removeGroup(group);
        }
    }
    if (m_board.overflow()) {
        lose();
    }
    // Spiders do not stand in the way of a win, and an empty board passes as 0 equals 0. After an
    // overflow the level stays lost: win returns at once and loadCannon refuses. The resolved flag
    // is set before loadCannon because that method tests it.
    if (m_board.getPieceCount() != m_board.countOfKind(BloopDesc::kSpider)) {
        m_shotResolved = 1;
        loadCannon();
        return;
    }
    win();
    m_shotResolved = 1;
    loadCannon();
}

void Game::lose() {
    if (m_ended != 0) {
        return;
    }
    // The record is completed before the rules are told, so they can read the final time and
    // score.
    m_stats.gameTime = static_cast<int32_t>(getTicks() - m_startTime);
    m_stats.score = m_score;
    m_gameOver = 1;
    m_ended = 1;
    m_cannonReady = 0;
    if (m_host != nullptr) {
        m_skullifier = RefPtr<Skullifier>::adopt(new Skullifier(m_services, m_host, &m_board));
        m_services->addUpdateHandler(m_skullifier.get());
        m_services->addInputHandler(m_skullifier.get());
    }
    playSound(kSoundLoss, kSoundLossAlt, Vector3(0.0f, 0.0f, 0.0f));
    m_rules->gameLost(m_services, this);
}

// With m_ended set, later calls to lose, win and addDanger return without effect; m_gameOver stays
// as it was, so this does not count as a loss.
void Game::abandon() {
    m_ended = 1;
    m_cannonReady = 0;
    m_armed = 0;
}

void Game::win() {
    if (m_ended != 0) {
        return;
    }
    m_ended = 1;
    m_stats.gameTime = static_cast<int32_t>(getTicks() - m_startTime);
    m_stats.score = m_score;
    // The fireworks need no host; the tally does, so a bare model ends its level without one.
    m_launcher = RefPtr<FireworkLauncher>::adopt(new FireworkLauncher(this, 5, 3000));
    m_services->addUpdateHandler(m_launcher.get());
    if (m_host != nullptr) {
        m_tally = RefPtr<BonusTally>::adopt(new BonusTally(m_host, this));
        m_services->addUpdateHandler(m_tally.get());
        if (m_effects != nullptr) {
            m_effects->showTally(m_tally.get());
        }
        m_services->addInputHandler(m_tally.get());
        // Told last, when the tally is already stored and registered.
        m_host->levelWon();
    }
}

void Game::mulligan() {
    if (!m_snapshot.hasData() || m_cannonReady == 0) {
        return;
    }
    m_snapshot.restore(this);
    m_cheesy = 1;
}

// Starts the delivery only: the cannon piece does not change until loadCannon finds the bubble
// arrived.
void Game::reload() {
    // The bubble waiting in the loader shows the loader piece already.
    m_bubble->setPosition(Vector3(0.0f, 0.0f, 0.0f));
    m_bubble->startMove();
    m_incoming.reset(new BubbleActor(this));
    m_incoming->startRise();
    m_robot->animate(0);
    m_robot->startWalk();
    m_elevator->start();
}

// A call that comes too early changes nothing, so the shot and the bubble may finish in either
// order, but loading then takes another call once both are done.
void Game::loadCannon() {
    if (m_gameOver != 0 || m_board.getPieceCount() < 1 || !m_bubble->isArrived() ||
        m_cannonReady != 0 || m_shotResolved == 0) {
        return;
    }
    m_cannon = m_loader;
    m_loader = BloopDesc();
    m_bubble->finish();
    // Out of sight below the loader until the next delivery.
    m_bubble.reset(new BubbleActor(this));
    m_cannonReady = 1;
}

// A colour counts as gone only when the cannon, loader and next piece lack it too, since a queued
// piece could bring it back to the board.
void Game::colourGone(uint8_t kind) {
    if (m_board.countOfKind(kind) != 0 || m_cannon.kind == kind || m_loader.kind == kind ||
        m_next.kind == kind) {
        return;
    }
    if (!m_services->isGongOn()) {
        return;
    }
    playSound(kSoundGong, kSoundGongAlt, Vector3(0.0f, 0.0f, 0.0f));
}

// The list takes its own reference, so the piece survives when the spawning method releases its
// local one.
void Game::addOffboard(OffboardBloopDesc* piece) {
    m_offboard.push_back(RefPtr<OffboardBloopDesc>(piece));
}

// The remover goes on three lists: updates, board changes and the game's movers. The destructor
// walks the last to take it off the other two.
void Game::carryOff(OffboardBloopDesc* piece) {
    addOffboard(piece);
    const RefPtr<BloopRemover> remover = RefPtr<BloopRemover>::adopt(new BloopRemover(this, piece));
    m_services->addUpdateHandler(remover.get());
    m_board.addListener(remover.get());
    addMover(remover.get());
}

void Game::removeOffboard(OffboardBloopDesc* piece) {
    const auto found = std::find_if(
        m_offboard.begin(), m_offboard.end(),
        [piece](const RefPtr<OffboardBloopDesc>& held) { return held.get() == piece; });
    if (found != m_offboard.end()) {
        m_offboard.erase(found);
    }
}

void Game::addMover(BloopMover* mover) {
    m_movers.push_back(RefPtr<BloopMover>(mover));
}

// Erasing drops the game's reference, which may be the last, so a caller that goes on using the
// mover must hold its own. An unknown mover is ignored.
void Game::forgetMover(BloopMover* mover) {
    const auto found =
        std::find_if(m_movers.begin(), m_movers.end(),
                     [mover](const RefPtr<BloopMover>& held) { return held.get() == mover; });
    if (found != m_movers.end()) {
        m_movers.erase(found);
    }
}

void Game::spawnTransport(const BloopDesc& desc, const Vector3& position) {
    const RefPtr<ClearPath> path = RefPtr<ClearPath>::adopt(new ClearPath);
    const RefPtr<OffboardBloopDesc> piece = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(desc, path.get(), position, true, kClearMs));
    carryOff(piece.get());

    if (m_effects != nullptr) {
        m_effects->burst(GameEffects::Burst::kClearPuff, position, kWhite);
    }
}

// Needs the cells still filled, so call it before the group is removed from the board.
void Game::transportGroup(BloopGroup* group) {
    for (const BoardCell* cell : *group) {
        spawnTransport(cell->desc, Vector3(cell->x, cell->y, cell->z));
    }
}

void Game::spawnDrop(const BloopDesc& desc, const Vector3& position) {
    // The ceiling shift is taken off because positions are board units: 12 rows with a shift of 2
    // put the bottom at 10 cells.
    const float bottom =
        static_cast<float>(m_board.getRows() - m_board.getCeilingShift()) * Board::kCellSize;
    // Ranges from -100 to 99 and sets both landing offset and spin: 50 lands 50 units to the right
    // after a quarter turn. The control point 50 units above the start makes the piece hop before
    // it falls. The cosmetic generator keeps this out of the gameplay sequence.
    const float drift = static_cast<float>(m_cosmetic.nextInt(200) - 100);
    const RefPtr<FallPath> path = RefPtr<FallPath>::adopt(
        new FallPath(Vector3(drift / 2.0f, -50.0f, 0.0f), Vector3(drift, bottom - position.y, 0.0f),
                     drift / 100.0f * PI));
    const RefPtr<OffboardBloopDesc> piece = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(desc, path.get(), position, true, kDropMs));
    carryOff(piece.get());
}

void Game::dropGroup(BloopGroup* group) {
    for (const BoardCell* cell : *group) {
        spawnDrop(cell->desc, Vector3(cell->x, cell->y, cell->z));
    }
}
