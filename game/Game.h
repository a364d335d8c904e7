#pragma once
// One level being played: the board, the queue of pieces that feeds the
// cannon (cannon, loader, next), the aim, the danger and its limit, the
// score, the shot count, the gameplay generator (seeded with the game number;
// it decides the fill and every new piece) and the cosmetic one (faces,
// drift; seeded from the settings' seconds clock, else the wall clock),
// the pieces off the board, and the statistics record. It decides
// when a shot is resolved, when the level is won or lost, and when the next
// piece is loaded. What it shows but does not draw (bursts, the tally's
// panel) it asks of its effects, when it has any.
//
// Positions are board units unless a name says view units (board units with
// the ceiling press added). Angles are radians, straight up at 1.5 pi. The
// services, the effects and the host are not owned; the rules are held by
// reference.
// The movers the game spawns keep a plain pointer to it; the game keeps them
// in a list and cuts them loose when it is destroyed first.
//
// The road of one shot (fire, the traced flight with its bounces, attach) is
// written in GameShot.cpp; the rest of the game in Game.cpp.

#include "core/MersenneTwister.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "core/Vector3.h"
#include "game/BloopDesc.h"
#include "game/Board.h"
#include "game/BoardSnapshot.h"
#include "game/GameMath.h"
#include "game/GameStatsRecord.h"
#include "game/OffboardBloopDesc.h"
#include "game/Rules.h"
#include "game/VecPath.h"

#include <cstdint>
#include <memory>
#include <vector>

class BloopMover;
class BonusTally;
class Skullifier;
class BubbleActor;
class ElevatorActor;
class RobotActor;
class FireworkLauncher;
class GameEffects;
class GameHost;
class GameServices;
class Sound;
class SoundLookup;

class Game {
public:
    // The aim stays a tenth of a radian away from either horizontal.
    static constexpr float kAimMin = PI + 0.1f;
    static constexpr float kAimMax = 2.0f * PI - 0.1f;
    static constexpr float kStraightUp = 1.5f * PI;
    // A shot flies 2.5 units per ms.
    static constexpr float kMsPerUnit = 0.4f;

    // services: required. host: may be null (a bare model in a tool or test).
    Game(GameServices* services, GameHost* host, Rules* rules, uint32_t seed, int32_t startScore);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    void start();
    void pause();
    void resume();
    bool isPaused() const { return m_paused != 0; }
    // Play has begun (start was called).
    bool isStarted() const { return m_started != 0; }
    void arm();
    bool isArmed() const { return m_armed != 0; }
    void fire();
    void aim(float delta);
    float getAim() const { return m_aim; }
    void setCheesy(bool cheesy) { m_cheesy = cheesy ? 1 : 0; }
    bool isCheesy() const { return m_cheesy != 0; }
    // Takes back the last shot when there is one and the cannon is ready
    // (never a shot in flight); the score becomes cheesy.
    void mulligan();
    const BoardSnapshot& getSnapshot() const { return m_snapshot; }
    // The end sequence of a lost or won level, while it runs.
    Skullifier* getSkullifier() const { return m_skullifier.get(); }
    BonusTally* getBonusTally() const { return m_tally.get(); }

    void addDanger(float delta);
    void resolveShot();
    void lose();
    void win();
    void reload();
    void loadCannon();
    BloopDesc chooseNextPiece(bool allowMagic);
    void colourGone(uint8_t kind);

    // The straight segments of a shot from start (view units) along direction
    // with its wall bounces, at most maxLength long.
    RefPtr<VecPath> tracePath(const Vector3& start, const Vector3& direction, float maxLength,
                              bool* bounced);
    RefPtr<VecPath> traceAngle(const Vector3& start, float angle, float maxLength, bool* bounced);
    // The flight is over: find the free cell and land the piece.
    void attach(OffboardBloopDesc* piece);

    void spawnTransport(const BloopDesc& desc, const Vector3& position);
    void transportGroup(BloopGroup* group);
    void spawnDrop(const BloopDesc& desc, const Vector3& position);
    void dropGroup(BloopGroup* group);
    void addOffboard(OffboardBloopDesc* piece);
    // Shows an off-board piece on its path until its remover takes it away.
    void carryOff(OffboardBloopDesc* piece);
    void removeOffboard(OffboardBloopDesc* piece);
    const std::vector<RefPtr<OffboardBloopDesc>>& getOffboardPieces() const { return m_offboard; }

    // Movers on the update list on the game's behalf. Each leaves when it is
    // done; the destructor detaches the rest.
    void addMover(BloopMover* mover);
    void forgetMover(BloopMover* mover);
    int32_t getMoverCount() const { return static_cast<int32_t>(m_movers.size()); }

    // Plays a theme sound, or its alternate while the original sounds are
    // chosen; a slot without a loaded sound is skipped.
    void playSound(int slot, int alternateSlot, const Vector3& position);
    // Sounds come from this lookup instead of the services' theme.
    void setSoundLookup(SoundLookup* lookup) { m_soundLookup = lookup; }
    // Where bursts and the tally's panel are shown; null (the default) shows
    // none. Set before play begins; it must outlive the game.
    void setEffects(GameEffects* effects) { m_effects = effects; }
    GameEffects* getEffects() const { return m_effects; }

    int32_t getScore() const { return m_score; }
    void setScore(int32_t score) { m_score = score; }
    void addScore(int32_t n);
    int32_t getShotCount() const { return m_shots; }
    int32_t getShotBonus() const;
    float getDanger() const { return m_danger; }
    void setDanger(float danger) { m_danger = danger; }
    int32_t getDangerLimit() const { return m_dangerLimit; }
    int32_t getCombo() const { return m_combo; }
    void setCombo(int32_t combo) { m_combo = combo; }
    // The combo ends: a longer run than the best so far becomes "dropStreak".
    void endCombo();
    GameStatsRecord& getStats() { return m_stats; }
    const GameStatsRecord& getStats() const { return m_stats; }
    void setStats(const GameStatsRecord& stats) { m_stats = stats; }

    const BloopDesc& getCannonPiece() const { return m_cannon; }
    const BloopDesc& getLoaderPiece() const { return m_loader; }
    const BloopDesc& getNextPiece() const { return m_next; }
    void setCannonPiece(const BloopDesc& desc) { m_cannon = desc; }
    void setNextPiece(const BloopDesc& desc) { m_next = desc; }
    bool isCannonReady() const { return m_cannonReady != 0; }
    void setCannonReady(bool ready) { m_cannonReady = ready ? 1 : 0; }
    bool isShotResolved() const { return m_shotResolved != 0; }
    // Lost: the game-over flag. Ended: lost or won; nothing changes the board
    // or the shot any more.
    bool isGameOver() const { return m_gameOver != 0; }
    bool isEnded() const { return m_ended != 0; }
    // The game is given up from outside: ended, the cannon no longer ready.
    // No sequence starts, nothing plays and the rules are not told; a shot
    // still flying lands on an ended game and changes nothing.
    void abandon();

    Board* getBoard() { return &m_board; }
    const Board* getBoard() const { return &m_board; }
    GameServices* getServices() const { return m_services; }
    // The screen that runs the game, or null.
    GameHost* getHost() const { return m_host; }
    MersenneTwister* getRandom() { return &m_random; }
    MersenneTwister* getCosmeticRandom() { return &m_cosmetic; }
    String getTitle() const { return m_rules->getTitle(); }
    // View units.
    const Vector3& getCannonPosition() const { return m_cannonPosition; }
    const Vector3& getSize() const { return m_size; }
    uint32_t getTicks() const;
    uint32_t getElapsed() const;
    // 0..1 while the barrel recoils after a shot, else 0.
    float recoil() const;

    // The characters that carry pieces to the cannon. The incoming bubble
    // exists from the first delivery on.
    RobotActor* getRobot() const { return m_robot.get(); }
    BubbleActor* getBubble() const { return m_bubble.get(); }
    BubbleActor* getIncomingBubble() const { return m_incoming.get(); }
    ElevatorActor* getElevator() const { return m_elevator.get(); }

    FireworkLauncher* getFireworkLauncher() const { return m_launcher.get(); }
    // The sound of a theme slot as playSound would find it, or null.
    Sound* findSound(int slot);

private:
    GameServices* m_services;
    GameEffects* m_effects = nullptr;
    GameHost* m_host;
    SoundLookup* m_soundLookup = nullptr;
    RefPtr<Rules> m_rules;
    Board m_board;
    uint8_t m_paused = 0;
    uint8_t m_started = 0;
    BloopDesc m_cannon;
    BloopDesc m_loader;
    BloopDesc m_next;
    float m_danger = 0.0f;
    int32_t m_dangerLimit;
    int32_t m_score;
    uint8_t m_cheesy = 0;
    int32_t m_shots = 0;
    int32_t m_allowance;
    uint8_t m_cannonReady = 0;
    float m_aim = kStraightUp;
    MersenneTwister m_random;
    MersenneTwister m_cosmetic;
    uint8_t m_gameOver = 0;
    uint8_t m_ended = 0;
    uint8_t m_shotResolved = 1;
    Vector3 m_size;
    Vector3 m_cannonPosition;
    std::vector<RefPtr<OffboardBloopDesc>> m_offboard;
    std::vector<RefPtr<BloopMover>> m_movers;
    uint32_t m_lastShotTime = 0;
    uint8_t m_armed = 0;
    GameStatsRecord m_stats;
    uint32_t m_startTime = 0;
    int32_t m_combo = 0;
    BoardSnapshot m_snapshot;
    RefPtr<Skullifier> m_skullifier;
    RefPtr<BonusTally> m_tally;
    std::unique_ptr<RobotActor> m_robot;
    std::unique_ptr<BubbleActor> m_bubble;
    std::unique_ptr<BubbleActor> m_incoming;
    std::unique_ptr<ElevatorActor> m_elevator;
    RefPtr<FireworkLauncher> m_launcher;
};
