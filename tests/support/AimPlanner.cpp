/*
 * Plans shots by trial: for each candidate turn of the cannon, a throwaway game takes on the main
 * game's position, fires, and is scored once it has settled. planShot drives this by calling
 * tryMove across the reachable range, then applies the best turn to the main game and fires there.
 * Both games must reach the same aim, so both turn through applyPlannedMoves, and m_history keeps
 * the motions already made for each scratch game to replay first. planUntil repeats planShot until
 * the caller's condition, the end of the game or the shot limit stops it.
 */
#include "tests/support/AimPlanner.h"
#include "game/Difficulty.h"
#include "game/GameMode.h"

#include "core/RefPtr.h"
#include "game/BloopGroup.h"
#include "game/Board.h"
#include "game/BoardSnapshot.h"
#include "game/Game.h"
#include "game/SingleGameRules.h"
#include "gameview/GameplayControl.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/GameRunner.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/StubApplication.h"

#include <cstdlib>
#include <limits>

namespace {

// Shared by the main runner and the scratch games, so a trial advances in the same ticks as the
// real shot.
constexpr uint32_t kStepMs = 16;

bool settled(const Game* game) {
    return game->isEnded() || (game->isShotResolved() && game->isCannonReady());
}

// Lists the cells row by row, so entry i is row i / columns, column i % columns; tryMove relies on
// this order to turn an index back into a cell.
std::vector<uint8_t> kinds(const Board& board) {
    std::vector<uint8_t> out;
    for (int32_t r = 0; r < board.getStoredRows(); ++r) {
        for (int32_t c = 0; c < board.getColumns(); ++c) {
            out.push_back(board.cellAt(r, c)->desc.kind);
        }
    }
    return out;
}

} // namespace

void applyPlannedMoves(Application* app, Game* game, const std::vector<int32_t>& moves) {
    // No screen behind it: motion never reaches the pause or mulligan paths.
    const RefPtr<GameplayControl> control =
        RefPtr<GameplayControl>::adopt(new GameplayControl(nullptr, game));
    for (const int32_t dx : moves) {
        control->mouseMove(app, 0, 0, dx, 0);
    }
}

// What one candidate did on the scratch copy.
struct AimPlanner::Trial {
    int32_t removed = 0;
    int32_t droppedGroups = 0;
    bool won = false;
    bool lost = false;
    // The landed piece when it stuck: its group's size and its row.
    int32_t groupSize = 0;
    int32_t row = 0;

    // Pieces weigh more than drops: 4 removed with no drop give 4000, 3 removed with one drop give
    // 3100. A piece that sticks on row 5 in a group of 2 gives 15.
    double value() const {
        if (lost) {
            return -std::numeric_limits<double>::infinity();
        }
        if (won) {
            return std::numeric_limits<double>::infinity();
        }
        if (removed > 0) {
            return 1000.0 * removed + 100.0 * droppedGroups;
        }
        // Nothing cleared: grow a group, and keep the pile short.
        return 10.0 * groupSize - row;
    }
};

AimPlanner::AimPlanner(const GameParams& params, uint32_t cosmeticSeed)
    : AimPlanner([&] {
          GameRunSetup setup;
          setup.params = params;
          setup.cosmeticSeed = cosmeticSeed;
          return setup;
      }()) {}

AimPlanner::AimPlanner(const GameRunSetup& setup)
    : m_params(setup.params), m_cosmeticSeed(setup.cosmeticSeed) {
    // Works on a copy, so the caller's setup stays as it was while its magic chance and step are
    // overridden.
    GameRunSetup main = setup;
    main.magicChance = 0;
    main.stepMs = kStepMs;
    m_main.reset(new GameRunner(main));
    m_scratch.reset(new FakeGameServices);
    m_scratch->setMagicChance(0);
    m_app.reset(new StubApplication);
}

// Defined here because deleting the unique_ptr members needs their complete types, which the
// header only forward declares.
AimPlanner::~AimPlanner() = default;

Game* AimPlanner::game() const {
    return m_main->game();
}

std::vector<int32_t> AimPlanner::splitMove(int32_t dx) {
    std::vector<int32_t> moves;
    // Each step takes the sign of what is left, so 450 becomes 200, 200, 50 and -450 becomes -200,
    // -200, -50.
    while (dx != 0) {
        const int32_t step = dx > kMaxMove ? kMaxMove : (dx < -kMaxMove ? -kMaxMove : dx);
        moves.push_back(step);
        dx -= step;
    }
    return moves;
}

bool AimPlanner::tryMove(int32_t dx, Trial* trial, std::string* error) {
    ++m_trials;
    FakeGameServices& services = *m_scratch;
    // Declared before the game that points to it, as the rules are, so that the game is destroyed
    // first.
    RecordingGameHost host(m_params.getGameTypeKey());
    // A board of the main line's size and danger limit, whatever its mode:
    // the position, generator included, is copied over it below.
    Game* main = m_main->game();
    GameParams trialParams = m_params;
    trialParams.mode = GameModes::kSingleGame;
    trialParams.difficulty = Difficulties::kCustom;
    trialParams.customRows = main->getBoard()->getRows();
    trialParams.customColumns = main->getBoard()->getColumns();
    trialParams.customStartingRows = 0;
    trialParams.customSkulls = 0;
    trialParams.customDangerSteps = main->getDangerLimit();
    const RefPtr<Rules> rules = RefPtr<Rules>::adopt(new SingleGameRules(trialParams));
    Game game(&services, &host, rules.get(), m_params.seed, 0);
    game.getCosmeticRandom()->seed(m_cosmeticSeed);
    game.start();
    applyPlannedMoves(m_app.get(), &game, m_history);
    // The main line's position: what a shot can change, its generator
    // included. The scratch board's hidden rows are empty, as the main
    // line's are while it is still in play.
    BoardSnapshot(m_main->game()).restore(&game);
    game.setCombo(m_main->game()->getCombo());
    applyPlannedMoves(m_app.get(), &game, splitMove(dx));

    // Taken after the restore, so the comparison starts from the copied position and not from the
    // empty scratch board.
    const std::vector<uint8_t> before = kinds(*game.getBoard());
    const int32_t piecesBefore = game.getBoard()->getPieceCount();
    const int32_t dropsBefore = game.getStats().dropCount;
    game.arm();
    game.fire();
    uint32_t waited = 0;
    while (!settled(&game)) {
        if (waited >= GameRunner::kPatienceMs) {
            *error = "a trial shot did not settle within 10 s";
            return false;
        }
        services.step(kStepMs);
        waited += kStepMs;
    }
    Board* board = game.getBoard();
    // The fired piece counts as one more on the board: from 10 pieces, 11 left means 0 removed,
    // and 8 left means 3 removed, the fired one included.
    trial->removed = piecesBefore + 1 - board->getPieceCount();
    trial->droppedGroups = game.getStats().dropCount - dropsBefore;
    trial->lost = game.isGameOver();
    trial->won = game.isEnded() && !game.isGameOver();
    if (trial->removed <= 0) {
        const std::vector<uint8_t> after = kinds(*board);
        for (size_t i = 0; i < after.size(); ++i) {
            // A cell that was empty and is now filled is where the piece stuck. With 8 columns,
            // index 17 is row 2, column 1.
            if (before[i] == 0 && after[i] != 0) {
                const int32_t r = static_cast<int32_t>(i) / board->getColumns();
                const int32_t c = static_cast<int32_t>(i) % board->getColumns();
                const BoardCell* cell = board->cellAt(r, c);
                // A piece without a group counts as a group of one.
                trial->groupSize = cell->group != nullptr ? cell->group->size() : 1;
                trial->row = r;
            }
        }
    }
    return true;
}

bool AimPlanner::planShot(PlannedShot* shot, std::string* error) {
    if (!m_main->awaitLevel(error)) {
        return false;
    }
    Game* main = m_main->game();
    if (main->isEnded()) {
        *error = "the game is over";
        return false;
    }
    // A new level's cannon points straight up again.
    if (main != m_historyGame) {
        m_history.clear();
        m_historyGame = main;
    }
    // The cannon is ready between shots; a fresh game has it ready at once.
    const float aim = main->getAim();
    // The cast cuts off the fraction, so one more step is added on each side to reach the limit
    // itself: room for 57.3 steps to the left gives -58.
    const int32_t lowest = -static_cast<int32_t>((aim - Game::kAimMin) / kAimFactor) - 1;
    const int32_t highest = static_cast<int32_t>((Game::kAimMax - aim) / kAimFactor) + 1;

    int32_t best = 0;
    double bestValue = -std::numeric_limits<double>::infinity();
    // Makes the first candidate count even at minus infinity, so when every turn loses, the
    // smallest one is still chosen. Of two equal turns such as -3 and 3, the earlier, -3, stays.
    bool any = false;
    for (int32_t dx = lowest; dx <= highest; ++dx) {
        Trial trial;
        if (!tryMove(dx, &trial, error)) {
            return false;
        }
        const double value = trial.value();
        // Ties go to the smaller turn, so the plan stays short.
        if (!any || value > bestValue || (value == bestValue && std::abs(dx) < std::abs(best))) {
            best = dx;
            bestValue = value;
            any = true;
        }
    }

    PlannedShot planned;
    planned.moves = splitMove(best);
    applyPlannedMoves(m_app.get(), main, planned.moves);
    // Stored split exactly as applied, since the next trials must add up the same floats in the
    // same order.
    m_history.insert(m_history.end(), planned.moves.begin(), planned.moves.end());
    planned.aim = main->getAim();
    // Read before firing, so it names the level the shot is fired in.
    planned.level = m_main->getLevelsStarted();
    const int32_t piecesBefore = main->getBoard()->getPieceCount();
    const int32_t dropsBefore = main->getStats().dropCount;
    if (!m_main->fire(error)) {
        return false;
    }
    planned.removed = piecesBefore + 1 - main->getBoard()->getPieceCount();
    planned.droppedGroups = main->getStats().dropCount - dropsBefore;
    planned.score = main->getScore();
    planned.shots = main->getShotCount();
    planned.dropCount = main->getStats().dropCount;
    planned.lost = main->isGameOver();
    planned.won = main->isEnded() && !main->isGameOver();
    planned.board = drawBoard(*main->getBoard());
    m_shots.push_back(planned);
    *shot = planned;
    return true;
}

bool AimPlanner::planUntil(int maxShots, const std::function<bool(const PlannedShot&)>& accept,
                           std::string* error) {
    for (int i = 0; i < maxShots; ++i) {
        PlannedShot shot;
        if (!planShot(&shot, error)) {
            return false;
        }
        // The check on accept comes first because calling an empty std::function throws.
        const bool wanted = accept && accept(shot);
        if (wanted || game()->isEnded()) {
            if (accept && !wanted) {
                *error = "the game ended before the shot wanted";
            }
            // Without accept, the end of the game is a success; with it, only an accepted shot is,
            // even if that shot also ended the game.
            return !accept || wanted;
        }
    }
    if (accept) {
        *error = "no shot wanted within " + std::to_string(maxShots);
        return false;
    }
    return true;
}
