// The aimer, the faces, the redraw pacer, the edit cursor and the faders
// between levels, on the headless application's clock.

#include "assets/AssetGroup.h"
#include "assets/AssetManager.h"
#include "assets/ThemeSlots.h"
#include "gameview/AimerLayer.h"
#include "gameview/AppGameServices.h"
#include "gameview/AutoRedraw.h"
#include "gameview/BGLoadHandler.h"
#include "gameview/BackgroundFader.h"
#include "gameview/BloopMood.h"
#include "gameview/BoardView.h"
#include "gameview/BrightenFader.h"
#include "gameview/DarkenFader.h"
#include "gameview/EditCursorLayer.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/SolidBackgroundLayer.h"
#include "settings/Preferences.h"
#include "tests/game/GameTestSupport.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/BoardFixture.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Eight pieces in row 0 and seven in row 1, which is set in by a leading space. Row 2 is empty, so
// the tests can add a piece at (2, 0).
const std::vector<std::string> kPicture = {"1 2 3 4 1 2 3 4", " 1 2 3 4 1 2 3"};

void expectColour(const Color& c, float r, float g, float b, float a) {
    EXPECT_NEAR(c.r, r, 1e-5f);
    EXPECT_NEAR(c.g, g, 1e-5f);
    EXPECT_NEAR(c.b, b, 1e-5f);
    EXPECT_NEAR(c.a, a, 1e-5f);
}

// Green climbs from 0 to 1 during the first 1000 ms and falls back during the next, so 500 and
// 1500 both give 0.5. The period is 2000 ms, and 4000 checks that it repeats. Red and alpha stay
// fixed.
TEST(AimerLayerTest, PulsesBetweenRedAndYellow) {
    expectColour(AimerLayer::pulseColour(0), 1, 0, 0, 0.5f);
    expectColour(AimerLayer::pulseColour(500), 1, 0.5f, 0, 0.5f);
    expectColour(AimerLayer::pulseColour(1000), 1, 1, 0, 0.5f);
    expectColour(AimerLayer::pulseColour(1500), 1, 0.5f, 0, 0.5f);
    expectColour(AimerLayer::pulseColour(2000), 1, 0, 0, 0.5f);
    expectColour(AimerLayer::pulseColour(4000), 1, 0, 0, 0.5f);
}

TEST(AimerLayerTest, RetracesOnAimOrBoardChangesOnly) {
    PictureGame play(kPicture);
    TestApplication app;
    ArgGraphics graphics;
    const RefPtr<AimerLayer> aimer = RefPtr<AimerLayer>::adopt(new AimerLayer(play.game.get()));
    Board* board = play.board();
    // Counted with the layer already listening, so taking its game away below must give one less,
    // and giving it back must restore this number without registering twice.
    const int listeners = board->getListenerCount();
    aimer->draw(&app, &graphics, board, nullptr);
    EXPECT_EQ(aimer->getTraceCount(), 1);
    EXPECT_FALSE(graphics.drawsNamed("drawLine").empty());
    // Nothing has changed since the first draw, so the traced path is used again.
    aimer->draw(&app, &graphics, board, nullptr);
    EXPECT_EQ(aimer->getTraceCount(), 1);
    play.game->aim(0.2f);
    aimer->draw(&app, &graphics, board, nullptr);
    // One change of aim costs one trace, however many draws follow it.
    aimer->draw(&app, &graphics, board, nullptr);
    EXPECT_EQ(aimer->getTraceCount(), 2);
    // A change of the board retraces at once, before any drawing.
    board->addPiece(2, 0, BloopDesc(1, 0));
    EXPECT_EQ(aimer->getTraceCount(), 3);

    aimer->setGame(nullptr);
    EXPECT_EQ(board->getListenerCount(), listeners - 1);
    aimer->setGame(play.game.get());
    EXPECT_EQ(board->getListenerCount(), listeners);
}

TEST(AimerLayerTest, LeavesTheBoardWhenDestroyed) {
    PictureGame play(kPicture);
    const int before = play.board()->getListenerCount();
    {
        const RefPtr<AimerLayer> aimer = RefPtr<AimerLayer>::adopt(new AimerLayer(play.game.get()));
        EXPECT_EQ(play.board()->getListenerCount(), before + 1);
    }
    EXPECT_EQ(play.board()->getListenerCount(), before);
    // Adding a piece makes the board notify its listeners. A layer still registered would be
    // called here after its destruction.
    play.board()->addPiece(2, 0, BloopDesc(1, 0));
}

// A cheap fingerprint of the faces: all stored cells count, hidden rows and empty cells included.
// Different sums prove that some face changed, but equal sums do not prove the opposite, as two
// changes can cancel out.
int frameSum(Board* board) {
    int sum = 0;
    for (int r = 0; r < board->getStoredRows(); ++r) {
        for (int c = 0; c < board->getColumns(); ++c) {
            sum += static_cast<int>(board->cellAt(r, c)->desc.frame) + 1;
        }
    }
    return sum;
}

TEST(BloopMoodTest, ChangesFacesAfter701MsAndRestartsWhenReAdded) {
    TestApplication app;
    AppGameServices clock(&app);
    Board board(&clock, 10, 8);
    fillBoard(board, kPicture);
    BloopMood mood(&board, 7);
    const int before = frameSum(&board);
    // 700 ms is still too early, because the wait has to be exceeded and not just reached.
    mood.update(&app, 700);
    EXPECT_EQ(mood.getLastChange(), 0u);
    EXPECT_EQ(app.getRedrawRequests(), 0);
    mood.update(&app, 701);
    // The recorded time may lie up to 599 ms before the update that made the change, 701 - 599 =
    // 102, so the test accepts a range and not one value.
    EXPECT_GE(mood.getLastChange(), 102u);
    EXPECT_LE(mood.getLastChange(), 701u);
    EXPECT_EQ(app.getRedrawRequests(), 1);
    EXPECT_NE(frameSum(&board), before);
    // Re-added after a pause: the clock reads small values again.
    mood.update(&app, 50);
    EXPECT_EQ(mood.getLastChange(), 0u);
    mood.update(&app, 701);
    EXPECT_EQ(app.getRedrawRequests(), 2);
}

TEST(AutoRedrawTest, RequestsAtTheFirstUpdateMoreThanAnIntervalAfterTheLast) {
    TestApplication app;
    AutoRedraw pacer(100);
    const struct {
        uint32_t e;
        int requests;
    } steps[] = {{0, 0}, {100, 0}, {101, 1}, {150, 1}, {201, 1}, {202, 2}, {10, 2}, {111, 3}};
    for (const auto& s : steps) {
        pacer.update(&app, s.e);
        EXPECT_EQ(app.getRedrawRequests(), s.requests) << s.e;
    }
}

TEST(EditCursorLayerTest, MarksTheCellCornerOnShiftedRows) {
    TestApplication app;
    PictureTheme* theme = new PictureTheme;
    Image* marker = theme->setImage(kImageMarker, 64, 64);
    app.setTheme(theme);
    // The application keeps its own reference to the theme, so the one from new is given up here.
    theme->release();
    AppGameServices clock(&app);
    Board board(&clock, 10, 8);
    ArgGraphics graphics;
    EditCursorLayer layer;
    layer.draw(&app, &graphics, &board, nullptr);
    // A layer whose cursor was never set draws nothing.
    EXPECT_TRUE(graphics.draws().empty());
    layer.setCursor(1, 0);
    layer.draw(&app, &graphics, &board, nullptr);
    // The list is a temporary, so the call is copied out of it. With nothing drawn, at() throws
    // and the test fails here.
    const DrawCall call = graphics.drawsOf(marker).at(0);
    // A cell is 64 units wide, and a shifted row moves the marker by half of that. Rows go
    // downwards as y falls, so row 1 lies at -64.
    EXPECT_FLOAT_EQ(call.anchor.x, board.isRowShifted(1) ? -32.0f : 0.0f);
    EXPECT_FLOAT_EQ(call.anchor.y, -64.0f);

    // A cell outside the board (left from a larger one) marks nothing.
    const CellCoord outside[] = {{12, 0}, {30, 2}, {0, 8}, {-1, 0}, {0, -1}};
    for (const CellCoord& cell : outside) {
        graphics.forget();
        layer.setCursor(cell);
        layer.draw(&app, &graphics, &board, nullptr);
        EXPECT_TRUE(graphics.draws().empty()) << cell.row << ", " << cell.col;
    }
    layer.setCursor(11, 7);
    layer.draw(&app, &graphics, &board, nullptr);
    EXPECT_EQ(graphics.drawsOf(marker).size(), 1u) << "the last hidden row is still the board's";
}

// A screen stand-in: counts play starts and owns the background groups.
class ScreenHost : public RecordingGameHost {
public:
    // Deletes the groups still in the list. A fixture whose groups must go earlier has to delete
    // them itself and empty the list.
    ~ScreenHost() override {
        for (AssetGroup* group : groups) {
            delete group;
        }
    }
    void beginPlay() override { ++plays; }
    int plays = 0;
    std::vector<AssetGroup*> groups;
};

// Sets up a view as the faders expect it: the current background in slot 0, the incoming one in 1,
// the veil in 2 and the pieces in 5. Members are built in the order they are declared, so the
// application must come before the clock, and the graphics before the view that points to them.
class FaderTest : public ::testing::Test {
protected:
    FaderTest() : graphics(), view(&graphics, 150) {
        board.reset(new Board(&clock, 10, 8));
        view.setBoard(board.get());
        current = RefPtr<ImageBackgroundLayer>::adopt(new ImageBackgroundLayer(nullptr, kWhite));
        incoming = RefPtr<ImageBackgroundLayer>::adopt(new ImageBackgroundLayer(nullptr, kWhite));
        veil = RefPtr<SolidBackgroundLayer>::adopt(new SolidBackgroundLayer(Color(0, 0, 0, 0.5f)));
        view.setLayer(0, current.get());
        view.setLayer(1, incoming.get());
        view.setLayer(2, veil.get());
        view.setLayer(5, pieces.get());
        visit = RefPtr<ScreenVisit>::adopt(new ScreenVisit);
    }
    // Runs the application's clock to e ms after the handlers were added.
    void runTo(uint32_t e) {
        // Takes a step for 0 ms as well, so the first call makes e + 1 steps. The count carries on
        // between calls: after runTo(250), runTo(500) makes 250 more, and a time already reached
        // makes none.
        while (elapsed <= e) {
            app.step(1);
            ++elapsed;
        }
    }

    TestApplication app;
    AppGameServices clock{&app};
    ArgGraphics graphics;
    BoardView view;
    std::unique_ptr<Board> board;
    RefPtr<ImageBackgroundLayer> current;
    RefPtr<ImageBackgroundLayer> incoming;
    RefPtr<SolidBackgroundLayer> veil;
    RefPtr<OnboardBloopLayer> pieces =
        RefPtr<OnboardBloopLayer>::adopt(new OnboardBloopLayer(nullptr, 1, 8));
    RefPtr<ScreenVisit> visit;
    ScreenHost host;
    uint32_t elapsed = 0;
};

TEST_F(FaderTest, DarkenFadesTheLevelInThenStartsPlayOnce) {
    const RefPtr<DarkenFader> fader =
        RefPtr<DarkenFader>::adopt(new DarkenFader(&host, &view, visit.get()));
    // The first update, called by hand before the fader is attached, already hides the pieces and
    // clears the veil, so the level does not flash up at full strength.
    fader->update(&app, 0);
    EXPECT_FLOAT_EQ(veil->getColour().a, 0.0f);
    EXPECT_FLOAT_EQ(pieces->getAlpha(), 0.0f);
    app.addUpdateHandler(fader.get());
    const struct {
        uint32_t e;
        float veil;
        int plays;
    } steps[] = {{250, 0.25f, 0}, {500, 0.5f, 0}, {501, 0.5f, 1}, {600, 0.5f, 1}};
    for (const auto& s : steps) {
        runTo(s.e);
        EXPECT_FLOAT_EQ(veil->getColour().a, s.veil) << s.e;
        EXPECT_FLOAT_EQ(pieces->getAlpha(), s.veil * 2.0f) << s.e;
        EXPECT_EQ(host.plays, s.plays) << s.e;
    }
    EXPECT_FALSE(fader->isAttached());
}

TEST_F(FaderTest, BrightenLiftsTheVeilOrEndsAtOnceWhenFinished) {
    const RefPtr<BrightenFader> fader =
        RefPtr<BrightenFader>::adopt(new BrightenFader(&view, visit.get()));
    const struct {
        uint32_t e;
        float veil;
    } steps[] = {{0, 0.5f}, {250, 0.25f}, {500, 0.0f}, {501, 0.0f}};
    for (const auto& s : steps) {
        fader->update(&app, s.e);
        EXPECT_NEAR(veil->getColour().a, s.veil, 1e-6f) << s.e;
    }
    // The first fader has brought the veil down to 0, so it is put back before the second is
    // built. Otherwise the final check would pass without finish() doing anything.
    veil->setColour(Color(0, 0, 0, 0.5f));
    const RefPtr<BrightenFader> finished =
        RefPtr<BrightenFader>::adopt(new BrightenFader(&view, visit.get()));
    app.addUpdateHandler(finished.get());
    finished->finish();
    // Far short of the full 500 ms: an ordinary fade would still show 0.4 here, so a veil at 0
    // must come from finish().
    runTo(100);
    EXPECT_FLOAT_EQ(veil->getColour().a, 0.0f);
    EXPECT_FALSE(finished->isAttached());
}

TEST_F(FaderTest, CrossFadeBringsThePictureUpThenIntoTheCurrentSlot) {
    const RefPtr<FakeImage> picture = RefPtr<FakeImage>::adopt(new FakeImage(800, 600));
    const RefPtr<BackgroundFader> fader = RefPtr<BackgroundFader>::adopt(
        new BackgroundFader(&host, &view, picture.get(), visit.get()));
    // Building the fader is enough to put the picture into the incoming slot, still fully
    // transparent.
    EXPECT_EQ(incoming->getImage(), picture.get());
    EXPECT_FLOAT_EQ(incoming->getColour().a, 0.0f);
    app.addUpdateHandler(fader.get());
    runTo(500);
    EXPECT_FLOAT_EQ(incoming->getColour().a, 0.5f);
    runTo(1000);
    EXPECT_FLOAT_EQ(incoming->getColour().a, 1.0f);
    // At full strength the picture is still in the incoming slot. The move to the current one
    // waits for the first update past 1000.
    EXPECT_EQ(current->getImage(), nullptr);
    runTo(1001);
    EXPECT_EQ(current->getImage(), picture.get());
    EXPECT_EQ(incoming->getImage(), nullptr);
    // The darkening that follows ends in one play start.
    runTo(1600);
    EXPECT_EQ(host.plays, 1);
}

TEST_F(FaderTest, ADeadVisitTouchesNothing) {
    // A running fader would set 0 at its start and 0.5 at its end, so 0.3 after 600 ms means that
    // it never wrote to the veil.
    veil->setColour(Color(0, 0, 0, 0.3f));
    const RefPtr<DarkenFader> fader =
        RefPtr<DarkenFader>::adopt(new DarkenFader(&host, &view, visit.get()));
    app.addUpdateHandler(fader.get());
    // The visit dies after the fader was attached but before its first step. The fader has to find
    // this out and detach itself.
    visit->kill();
    runTo(600);
    EXPECT_FLOAT_EQ(veil->getColour().a, 0.3f);
    EXPECT_EQ(host.plays, 0);
    EXPECT_FALSE(fader->isAttached());
}

class BackgroundLoadTest : public FaderTest {
protected:
    BackgroundLoadTest() : manager(app.getResourcePath(""), AssetManager::Detached{}) {}
    ~BackgroundLoadTest() override {
        // The groups go before their manager.
        for (AssetGroup* group : host.groups) {
            delete group;
        }
        // ScreenHost's destructor runs later and deletes what is in the list, so leaving the
        // pointers there would delete the groups twice.
        host.groups.clear();
    }
    // The first load of a level, as the screen starts it.
    BGLoadHandler* start(const String& path, Rules* rules) {
        AssetGroup* group = manager.newGroup();
        host.groups.push_back(group);
        const int id = group->add(path, false);
        // The callback appends each replacement group to the host's list. That hands over its
        // ownership and makes the newest group the last one, which the tests rely on to find it.
        first = RefPtr<BGLoadHandler>::adopt(new BGLoadHandler(
            &app, &host, &view, id, rules, visit.get(),
            [this](AssetGroup* replacement) { host.groups.push_back(replacement); }));
        manager.loadGroupAsync(group, first.get());
        // The fixture's reference keeps the handler alive, and the caller gets a borrowed pointer.
        // A second start() would replace that reference.
        return first.get();
    }
    // The manager's order for a failed entry: failure, then the group.
    void fail(BGLoadHandler* handler, AssetGroup* group) {
        // The failure is reported by hand with the path of the group's first entry, so the group
        // must have one. The null delivery then settles that entry before the group is finished.
        handler->assetFailed(group, group->begin()->m_path);
        manager.deliverAsset(group, nullptr);
        manager.finishGroup(group);
    }
    void succeed(AssetGroup* group) {
        const RefPtr<FakeImage> picture = RefPtr<FakeImage>::adopt(new FakeImage(800, 600));
        manager.deliverAsset(group, picture.get());
        manager.finishGroup(group);
    }

    AssetManager manager;
    RefPtr<BGLoadHandler> first;
};

TEST_F(BackgroundLoadTest, AFailedRotationPictureIsReplacedAndPlayStartsOnce) {
    Preferences* prefs = app.getPreferences();
    prefs->addBackground("Backgrounds/broken.png", true, false);
    // Taken after the broken picture was added, so one less below means that the failure removed
    // just that entry from the rotation.
    const size_t before = prefs->getBackgrounds().size();
    BGLoadHandler* handler = start("Backgrounds/broken.png", nullptr);
    fail(handler, host.groups[0]);
    EXPECT_EQ(prefs->getBackgrounds().size(), before - 1);
    ASSERT_EQ(host.groups.size(), 2u);
    ASSERT_NE(handler->getReplacement(), nullptr);
    // The second group is the replacement's, put there by the callback given in start().
    succeed(host.groups[1]);
    // Leaves room for the cross-fade and the darkening after it, about 1502 ms together.
    runTo(2000);
    EXPECT_EQ(host.plays, 1);
    ASSERT_NE(current->getImage(), nullptr);
    // 800 is the width of the picture that succeed() delivers.
    EXPECT_EQ(current->getImage()->getWidth(), 800);
}

TEST_F(BackgroundLoadTest, ALevelPictureThatKeepsFailingStillStartsTheLevel) {
    const RefPtr<FixtureRules> rules =
        RefPtr<FixtureRules>::adopt(new FixtureRules(GameParams(), kPicture));
    const String levelPath = rules->getBackgroundPath();
    BGLoadHandler* handler =
        start(levelPath.empty() ? String("Backgrounds/x.png") : levelPath, rules.get());
    for (int attempt = 0; attempt < BGLoadHandler::kMaxAttempts; ++attempt) {
        AssetGroup* group = host.groups.back();
        fail(handler, group);
        // The last failure must not bring another replacement, so the handler stays where it is
        // for the check after the loop.
        if (attempt + 1 < BGLoadHandler::kMaxAttempts) {
            ASSERT_NE(handler->getReplacement(), nullptr) << attempt;
            handler = handler->getReplacement();
        }
    }
    EXPECT_EQ(handler->getReplacement(), nullptr);
    // The first group and two replacements, which ties this number to kMaxAttempts being 3: a
    // change there has to be made here too.
    EXPECT_EQ(host.groups.size(), 3u);
    runTo(2000);
    EXPECT_EQ(host.plays, 1);
    // Play has started once although no picture ever came, and the current slot is still empty.
    EXPECT_EQ(current->getImage(), nullptr);
}

} // namespace
