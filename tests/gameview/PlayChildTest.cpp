// A Child game in a real window, played from a plan the greedy planner made
// on the headless model: the fade-in, the ready board, an aim that matches
// the plan to the bit, a shot that clears a group and drops pieces, pause
// and resume, and the mulligan question with its restore. Every check reads
// the board cells' body patches in the window, in the art's probe colours.

#include "assets/ThemeSlots.h"
#include "tests/gameview/harness/WindowHarness.h"

#include "assets/AssetManager.h"
#include "game/Board.h"
#include "game/Game.h"
#include "gameview/AimerLayer.h"
#include "gameview/BoardView.h"
#include "gameview/FaderSlots.h"
#include "gameview/GameplayState.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/SolidBackgroundLayer.h"
#include "gameview/effects/ParticleEffects.h"
#include "gameview/effects/ParticleSystem.h"
#include "shell/SDLApplication.h"
#include "tests/gameview/PlayProbes.h"
#include "tests/support/AimPlanner.h"
#include "tests/support/CellProbe.h"
#include "ui/BWDialog.h"
#include "ui/MessageDialog.h"

#include "art_probes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace play_probes;

const char* const kQuestionText = "Taking a mulligan will make your score Cheesy. Are you sure?";

bool clearsAndDrops(const PlannedShot& shot) {
    return shot.removed > 0 && shot.droppedGroups > 0;
}

// The cells' patches of one frame, for comparing two frames of one board.
std::vector<ProbeRgb> patches(const HarnessFrame& frame, const CellProbe& probe, Game* game,
                              std::vector<bool>* used) {
    const Board* board = game->getBoard();
    std::vector<ProbeRgb> out;
    used->clear();
    for (int r = 0; r < board->getRows(); ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            int x = 0;
            int y = 0;
            const bool ok = probe.patchPoint(r, c, &x, &y) && !probe.onAimLine(game, x, y, 2.0f);
            used->push_back(ok);
            out.push_back(ok ? pixel(frame, x, y) : ProbeRgb{});
        }
    }
    return out;
}

void expectPicture(const HarnessFrame& frame, const PackageImage& picture, int left, int top,
                   const std::string& tag, int maxY = -1) {
    std::vector<std::string> failures;
    const int read =
        comparePicture(view(frame), picture, left, top, picture.width(), &failures, maxY);
    EXPECT_GT(read, 20) << tag;
    for (size_t i = 0; i < failures.size() && i < 8; ++i) {
        ADD_FAILURE() << tag << ": " << failures[i];
    }
    EXPECT_TRUE(failures.empty()) << tag << ": " << failures.size() << " spots differ";
}

// The colour covering most of a picture's opaque flat spots.
ProbeRgb mainColour(const PackageImage& picture) {
    std::vector<std::pair<ProbeRgb, int>> seen;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!picture.isFlat(x, y)) {
                continue;
            }
            bool found = false;
            for (auto& entry : seen) {
                if (probeNear(entry.first, picture.at(x, y), 0)) {
                    ++entry.second;
                    found = true;
                }
            }
            if (!found) {
                seen.emplace_back(picture.at(x, y), 1);
            }
        }
    }
    std::pair<ProbeRgb, int> best{ProbeRgb{}, 0};
    for (const auto& entry : seen) {
        if (entry.second > best.second) {
            best = entry;
        }
    }
    return best.first;
}

int countNear(const HarnessFrame& frame, const ProbeRgb& colour, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            n += probeNear(pixel(frame, x, y), colour) ? 1 : 0;
        }
    }
    return n;
}

// The share of pixels of a window rectangle two frames show alike.
float sameShare(const HarnessFrame& a, const HarnessFrame& b, int x0, int y0, int x1, int y1) {
    int same = 0;
    int all = 0;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            ++all;
            same += probeNear(pixel(a, x, y), pixel(b, x, y)) ? 1 : 0;
        }
    }
    return all > 0 ? static_cast<float>(same) / static_cast<float>(all) : 0.0f;
}

// One Child game in one window, played in named steps; each step leaves
// what the next one needs in the members.
class ChildPlay {
public:
    explicit ChildPlay(const WindowHarnessOptions& options) : m_harness(options) {}

    // The window up, the game entered, the board's layers at hand.
    void enter();
    // The fade (veil alpha a thousandth per ms): the pass that draws comes
    // 16 ms after the fader's last step.
    void checkFade();
    // Ready: half black, the pieces whole, and the aim line straight up.
    void checkReady();
    // The planned shots; the first turned aim is shown, the last shot
    // clears a group and drops what hung from it.
    void playPlan(const std::vector<PlannedShot>& plan);
    // Cleared: once the carried and falling pieces and the puffs are gone,
    // the emptied cells show the veiled background.
    void checkCleared();
    // Paused: the pieces and the aim line go, the picture shows in the
    // middle; a second Esc resumes.
    void pauseAndResume();
    // The mulligan: the question, and nothing moves behind it.
    void askMulligan();
    // Yes: the board before the clearing shot comes back, with the cheese.
    void takeMulligan();
    // The question was the cheesy one: a box of that title and text, shown
    // over the same board, looks the same.
    void checkQuestionBox();
    // No pause came from anywhere but the player's keys.
    void checkPauses();

private:
    // Nothing carried off, falling or puffing any more.
    bool effectsOver();
    // The board, score and counters right before the clearing shot.
    void keepBeforeClearing();

    WindowHarness m_harness;
    SolidBackgroundLayer* m_veil = nullptr;
    OnboardBloopLayer* m_pieces = nullptr;
    AssetManager* m_assets = nullptr;
    std::unique_ptr<CellProbe> m_probe;
    Game* m_game = nullptr;
    HarnessFrame m_beforeClearing;
    std::vector<uint8_t> m_kindsBefore;
    int32_t m_scoreBefore = 0;
    int32_t m_shotsBefore = 0;
    int32_t m_dropsBefore = 0;
    HarnessFrame m_question;
};

void ChildPlay::enter() {
    m_harness.start();
    ASSERT_TRUE(m_harness.runUntil([this] { return m_harness.inGame(); }, 10000));
    BoardView* view = m_harness.screen().getBoardView();
    ASSERT_NE(view, nullptr);
    m_veil = veilLayer(view);
    m_pieces = restingPiecesLayer(view);
    ASSERT_NE(m_veil, nullptr);
    ASSERT_NE(m_pieces, nullptr);
    m_assets = m_harness.app().getAssetManager();
    m_probe.reset(
        new CellProbe(view, m_harness.app().getTheme(), kArtProbePieceX, kArtProbePieceY));
}

void ChildPlay::checkFade() {
    SolidBackgroundLayer* veil = m_veil;
    ASSERT_TRUE(m_harness.runUntil(
        [veil] { return veil->getColour().a * 1000.0f + 16.0f >= 250.0f - 8.0f; }, 2000));
    const HarnessFrame fade = m_harness.grabFrame();
    save(fade, "01_fade.png");
    const float veilAlpha = m_veil->getColour().a;
    EXPECT_NEAR(veilAlpha * 1000.0f, 250.0f, 8.0f) << "the fade is 500 ms to half black";
    EXPECT_FLOAT_EQ(m_pieces->getAlpha(), 2.0f * veilAlpha);
    EXPECT_FALSE(m_harness.game()->isCannonReady());
    BoardLook fading;
    fading.veilAlpha = veilAlpha;
    fading.pieceAlpha = m_pieces->getAlpha();
    EXPECT_GT(expectBoard(fade, *m_probe, m_harness.game(), fading, "fade"), 40);
}

void ChildPlay::checkReady() {
    ASSERT_TRUE(m_harness.waitReady());
    const HarnessFrame ready = m_harness.grabFrame();
    save(ready, "02_ready.png");
    EXPECT_FLOAT_EQ(m_veil->getColour().a, 0.5f);
    EXPECT_GT(expectBoard(ready, *m_probe, m_harness.game(), BoardLook(), "ready"), 40);
    Game* game = m_harness.game();
    const Vector3& cannon = game->getCannonPosition();
    int x = 0;
    int y = 0;
    m_probe->windowPoint(cannon.x, cannon.y - 320.0f, &x, &y);
    // Drawn at the clock of the grab's own pass.
    const Color pulse = AimerLayer::pulseColour(m_harness.ticks() - 16);
    const ProbeRgb line{static_cast<int>(std::lround(pulse.r * 255.0f)),
                        static_cast<int>(std::lround(pulse.g * 255.0f)),
                        static_cast<int>(std::lround(pulse.b * 255.0f))};
    const ProbeRgb want = probeMix(line, probeScale(rgb(kArtProbeBlankBackground), 0.5f), pulse.a);
    EXPECT_TRUE(probeNear(pixel(ready, x, y), want))
        << "aim line at " << x << "," << y << " shows " << probeText(pixel(ready, x, y))
        << ", want " << probeText(want);
}

bool ChildPlay::effectsOver() {
    Game* g = m_harness.game();
    if (g == nullptr || !g->getOffboardPieces().empty()) {
        return false;
    }
    for (const RefPtr<ParticleSystem>& system : m_harness.screen().getEffects()->getSystems()) {
        if (!system->isDone()) {
            return false;
        }
    }
    return true;
}

void ChildPlay::keepBeforeClearing() {
    // The last shot's carried pieces and puffs gone, as they will be when
    // the mulligan restores this board.
    ASSERT_TRUE(m_harness.runUntil([this] { return effectsOver(); }, 5000));
    m_beforeClearing = m_harness.grabFrame();
    Game* game = m_harness.game();
    const Board* board = game->getBoard();
    m_kindsBefore.clear();
    for (int r = 0; r < board->getRows(); ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            m_kindsBefore.push_back(board->cellAt(r, c)->desc.kind);
        }
    }
    m_scoreBefore = game->getScore();
    m_shotsBefore = game->getShotCount();
    m_dropsBefore = game->getStats().dropCount;
}

void ChildPlay::playPlan(const std::vector<PlannedShot>& plan) {
    bool aimedShown = false;
    for (size_t i = 0; i < plan.size(); ++i) {
        const bool last = i + 1 == plan.size();
        const auto aimed = [&] {
            if (!aimedShown && !plan[i].moves.empty()) {
                aimedShown = true;
                save(m_harness.grabFrame(), "03_aimed.png");
            }
            if (last) {
                keepBeforeClearing();
            }
        };
        const std::string differs = playPlannedShot(m_harness, plan[i], aimed);
        ASSERT_TRUE(differs.empty()) << differs;
    }
    EXPECT_TRUE(aimedShown);
    m_game = m_harness.game();
    ASSERT_NE(m_game, nullptr);
    EXPECT_GT(m_game->getScore(), m_scoreBefore);
    EXPECT_EQ(m_game->getShotCount(), m_shotsBefore + 1);
    EXPECT_GT(m_game->getStats().dropCount, m_dropsBefore);
    EXPECT_GT(plan.back().removed, 3) << "a group and what hung from it";
}

void ChildPlay::checkCleared() {
    ASSERT_TRUE(m_harness.runUntil([this] { return effectsOver(); }, 5000));
    const HarnessFrame cleared = m_harness.grabFrame();
    save(cleared, "04_cleared.png");
    EXPECT_GT(expectBoard(cleared, *m_probe, m_game, BoardLook(), "cleared"), 40);
    const Board* board = m_game->getBoard();
    const ProbeRgb background = probeScale(rgb(kArtProbeBlankBackground), 0.5f);
    int emptied = 0;
    for (int r = 0; r < board->getRows(); ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            const size_t i = static_cast<size_t>(r * board->getColumns() + c);
            int x = 0;
            int y = 0;
            if (m_kindsBefore[i] == 0 || board->cellAt(r, c)->desc.kind != 0 ||
                !m_probe->patchPoint(r, c, &x, &y) || m_probe->onAimLine(m_game, x, y, 2.0f)) {
                continue;
            }
            ++emptied;
            EXPECT_TRUE(probeNear(pixel(cleared, x, y), background))
                << "emptied cell " << r << "," << c << " shows " << probeText(pixel(cleared, x, y));
        }
    }
    std::printf("cleared: %d emptied cells show the background\n", emptied);
    EXPECT_GE(emptied, 3);
}

void ChildPlay::pauseAndResume() {
    m_harness.tapKey(SDLK_ESCAPE);
    EXPECT_FALSE(m_harness.screen().isPaused()) << "the key's release pauses, not its press";
    m_harness.step();
    ASSERT_TRUE(m_harness.screen().isPaused());
    EXPECT_TRUE(m_game->isPaused());
    const HarnessFrame paused = m_harness.grabFrame();
    save(paused, "05_paused.png");
    {
        PackageImage picture(m_assets, PackageImage::themeImagePath(kImagePaused));
        ASSERT_TRUE(picture.isLoaded());
        const int left = paused.width / 2 - picture.width() / 2;
        const int top = paused.height / 2 - picture.height() / 2;
        // The pause menu's buttons stand below the caption, from 82 units
        // down the picture: above them it shows as it is.
        expectPicture(paused, picture, left, top, "pause picture", 80);
        BoardLook hidden;
        hidden.piecesShown = false;
        hidden.aimerShown = false;
        hidden.cover[0] = left;
        hidden.cover[1] = top;
        hidden.cover[2] = left + picture.width();
        hidden.cover[3] = top + picture.height();
        EXPECT_GT(expectBoard(paused, *m_probe, m_game, hidden, "paused"), 20);
    }
    m_harness.tapKey(SDLK_ESCAPE);
    EXPECT_TRUE(m_harness.screen().isPaused());
    m_harness.step();
    EXPECT_FALSE(m_harness.screen().isPaused());
    EXPECT_FALSE(m_game->isPaused());
    EXPECT_GT(expectBoard(m_harness.grabFrame(), *m_probe, m_game, BoardLook(), "resumed"), 40);
}

void ChildPlay::askMulligan() {
    Game* game = m_game;
    ASSERT_TRUE(m_harness.runUntil([game] { return game->isCannonReady(); }, 5000));
    const std::string boardAtQuestion = drawBoard(*m_game->getBoard());
    m_harness.tapKey(SDLK_m, KMOD_LCTRL);
    m_harness.step();
    m_question = m_harness.grabFrame();
    save(m_question, "06_question.png");
    m_harness.runFor(300);
    EXPECT_EQ(drawBoard(*m_game->getBoard()), boardAtQuestion);
    EXPECT_FALSE(m_game->isCheesy());
}

void ChildPlay::takeMulligan() {
    m_harness.tapKey(SDLK_RETURN);
    m_harness.step();
    EXPECT_TRUE(m_game->isCheesy());
    EXPECT_EQ(m_game->getScore(), m_scoreBefore);
    const HarnessFrame restored = m_harness.grabFrame();
    save(restored, "07_mulligan.png");
    std::vector<bool> usedBefore;
    std::vector<bool> usedAfter;
    const std::vector<ProbeRgb> was = patches(m_beforeClearing, *m_probe, m_game, &usedBefore);
    const std::vector<ProbeRgb> now = patches(restored, *m_probe, m_game, &usedAfter);
    int compared = 0;
    for (size_t i = 0; i < was.size(); ++i) {
        if (!usedBefore[i] || !usedAfter[i]) {
            continue;
        }
        ++compared;
        EXPECT_TRUE(probeNear(was[i], now[i]))
            << "patch " << i << " was " << probeText(was[i]) << ", now " << probeText(now[i]);
    }
    std::printf("mulligan: %d patches as before the clearing shot\n", compared);
    EXPECT_GT(compared, 60);
    // The cheese beside the score, in the panel on the right.
    PackageImage cheese(m_assets, PackageImage::themeImagePath(kImageCheeseIcon));
    ASSERT_TRUE(cheese.isLoaded());
    const ProbeRgb colour = mainColour(cheese);
    const int x0 = restored.width - 150;
    const int before = countNear(m_beforeClearing, colour, x0, 0, restored.width, restored.height);
    const int after = countNear(restored, colour, x0, 0, restored.width, restored.height);
    std::printf("cheese: %d pixels of its colour in the panel, %d before\n", after, before);
    EXPECT_GE(after - before, 20) << "cheese colour " << probeText(colour);
}

void ChildPlay::checkQuestionBox() {
    MessageDialog reference(&m_harness.app(), "Cheesy Score!", kQuestionText,
                            MessageDialog::kFirstButton | MessageDialog::kSecondButton |
                                MessageDialog::kYesNo);
    reference.show();
    const HarnessFrame shown = m_harness.grabFrame();
    reference.hide();
    float x1 = 0.0f;
    float y1 = 0.0f;
    float x2 = 0.0f;
    float y2 = 0.0f;
    reference.getDialog()->getContentBox(x1, y1, x2, y2);
    const Vector3& offset = reference.getDialog()->getContentOffset();
    const int bx0 = static_cast<int>(x1 + offset.x);
    const int by0 = static_cast<int>(y1 + offset.y);
    const int bx1 = static_cast<int>(x2 + offset.x);
    const int by1 = static_cast<int>(y2 + offset.y);
    ASSERT_GT(bx1 - bx0, 100);
    // The title sits above the content box.
    const float alike = sameShare(m_question, shown, bx0 - 8, by0 - 30, bx1 + 8, by1 + 8);
    const float before = sameShare(m_beforeClearing, shown, bx0, by0, bx1, by1);
    std::printf("question box %d,%d-%d,%d: %.4f alike the reference, %.4f before\n", bx0, by0, bx1,
                by1, static_cast<double>(alike), static_cast<double>(before));
    EXPECT_GE(alike, 0.99f);
    // And it was not there before the question.
    EXPECT_LT(before, 0.9f);
}

void ChildPlay::checkPauses() {
    m_harness.step();
    EXPECT_FALSE(m_harness.pausedByFocusLoss());
    EXPECT_EQ(m_harness.pauseCount(), 1);
}

TEST(PlayChild, FadeAimClearPauseAndMulligan) {
    if (!haveDisplay()) {
        GTEST_SKIP() << "needs an X display";
    }
    WindowHarnessOptions options;
    options.params.difficulty = 0;
    options.params.seed = 12345;

    // Planned before the window exists: the planner's models are headless.
    std::vector<PlannedShot> plan;
    {
        AimPlanner planner(options.params);
        std::string error;
        ASSERT_TRUE(planner.planUntil(20, clearsAndDrops, &error)) << error;
        plan = planner.getShots();
    }

    ChildPlay play(options);
    ASSERT_NO_FATAL_FAILURE(play.enter());
    ASSERT_NO_FATAL_FAILURE(play.checkFade());
    ASSERT_NO_FATAL_FAILURE(play.checkReady());
    ASSERT_NO_FATAL_FAILURE(play.playPlan(plan));
    ASSERT_NO_FATAL_FAILURE(play.checkCleared());
    ASSERT_NO_FATAL_FAILURE(play.pauseAndResume());
    ASSERT_NO_FATAL_FAILURE(play.askMulligan());
    ASSERT_NO_FATAL_FAILURE(play.takeMulligan());
    ASSERT_NO_FATAL_FAILURE(play.checkQuestionBox());
    play.checkPauses();
}

} // namespace
