#pragma once
// The spider of the Spider mode: a piece of kind 12 on the board that the
// second player moves by swapping it with a neighbour. It aims its web at
// one of its six neighbours (or at itself: not aimed), and a swap trades
// places with the piece there, or puts down the colour it carries when the
// cell is empty and picks up a new one. A swap that leaves four or more of a
// kind together carries them off and drops what no longer hangs; what the
// spider removes earns points of its own, apart from the game's score.
//
// Web directions, from the spider's cell to the aimed one: 0 right (also
// when not aimed), 1 lower left, 2 lower right, 3 left, 4 upper right,
// 5 upper left. Owned by the Spider rules; the game is not owned and must
// outlive the spider's use of the board. The animations the spider starts
// (the web shooting out, the swap) are held by it, and its destructor takes
// those still running off the update list without touching the board, which
// may be gone by then.

#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "game/BloopDesc.h"
#include "game/CellCoord.h"

#include <cstdint>
#include <vector>

class BloopGroup;
class Game;
class GameServices;
class Spider;

// An animation of the spider: its web shooting out, or a swap. It points at
// the spider that started it until the spider lets it go.
class SpiderAnimation : public UpdateHandler {
public:
    explicit SpiderAnimation(Spider* spider) : m_spider(spider) {}
    Spider* getSpider() const { return m_spider; }
    // The spider is going: from now on the animation touches nothing.
    void forgetSpider() { m_spider = nullptr; }

protected:
    Spider* m_spider;
};

class Spider {
public:
    // The directions Spider::move takes.
    static constexpr int32_t kUp = 0;
    static constexpr int32_t kLeft = 1;
    static constexpr int32_t kRight = 2;
    static constexpr int32_t kDown = 3;
    // A swap puts the new colour down as one shot adds danger.
    static constexpr float kPutDownDanger = 1.0f;
    // The least a swap's group must hold to be carried off.
    static constexpr int32_t kMinSwapGroup = 4;

    // Draws the carried colour from the game's gameplay generator.
    Spider(Game* game, const CellCoord& cell);
    ~Spider();
    Spider(const Spider&) = delete;
    Spider& operator=(const Spider&) = delete;

    const CellCoord& getPosition() const { return m_position; }
    const CellCoord& getTarget() const { return m_target; }
    const BloopDesc& getCarried() const { return m_carried; }
    const BloopDesc& getTaken() const { return m_taken; }
    int32_t getWebDirection() const { return m_webDirection; }
    // 0 no web .. 2 full web.
    int32_t getFrame() const { return m_frame; }
    void setFrame(int32_t frame) { m_frame = frame; }
    int32_t getPoints() const { return m_points; }
    void addPoints(int32_t points) { m_points += points; }
    // How far the running swap has moved, 0..1.
    float getProgress() const { return m_progress; }
    void setProgress(float progress) { m_progress = progress < 1.0f ? progress : 1.0f; }
    bool isBusy() const { return m_busy != 0; }
    Game* getGame() const { return m_game; }

    // Aims the web: kUp, kLeft, kRight or kDown. Nothing while busy.
    void move(int32_t direction);
    // Begins a swap with the aimed cell, hiding it; false when the web is
    // not aimed or a swap runs.
    bool startCarry();
    // Performs the swap. One that can no longer be made (the spider climbed
    // meanwhile, the aimed row was pressed out of play, or the game ended)
    // is given up: the hidden cell shows again and nothing else changes.
    void completeCarry();
    // Moves the spider's piece to cell; the web is no longer aimed.
    void moveTo(const CellCoord& cell);
    // The climb of a full danger bar: moveTo, then what hung from the left
    // cell and now hangs from neither row 0 nor a spider drops. The drop
    // earns nothing and leaves the danger alone: neither player made it.
    void climb(const CellCoord& cell);

    // The animations: the spider holds each while it runs. start puts it on
    // the update list; finish is what it calls when it is done.
    void startAnimation(SpiderAnimation* animation);
    void finishAnimation(SpiderAnimation* animation);
    int32_t getRunningAnimations() const { return static_cast<int32_t>(m_animations.size()); }

private:
    void abortCarry();
    // Drops the groups of loose that no longer hang from row 0, spider
    // groups left in place, and returns the sizes of those that fell.
    std::vector<int32_t> dropUnhung(std::vector<BloopGroup*>& loose);

    Game* m_game;
    GameServices* m_services;
    CellCoord m_position;
    CellCoord m_target;
    int32_t m_webDirection = 0;
    int32_t m_frame = 0;
    float m_progress = 0.0f;
    uint8_t m_busy = 0;
    int32_t m_points = 0;
    BloopDesc m_carried;
    BloopDesc m_taken;
    // The cell a swap hid; the target may have moved on by the swap's end.
    CellCoord m_hiddenCell;
    std::vector<RefPtr<SpiderAnimation>> m_animations;
};
