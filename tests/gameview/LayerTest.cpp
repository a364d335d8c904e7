// The plain board layers and the game's piece set: what each one asks the
// renderer to draw, in board units.

#include "assets/AssetManager.h"
#include "assets/BloopSet.h"
#include "assets/ThemeSlots.h"
#include "core/Precondition.h"
#include "game/Board.h"
#include "game/BoardRow.h"
#include "game/BubbleActor.h"
#include "game/ClearPath.h"
#include "game/OffboardBloopDesc.h"
#include "gameview/AppGameServices.h"
#include "gameview/AspectFill.h"
#include "gameview/BloopPressLayer.h"
#include "gameview/BoardView.h"
#include "gameview/DeadzoneLayer.h"
#include "gameview/ImageBackgroundLayer.h"
#include "gameview/OffboardBloopLayer.h"
#include "gameview/OnboardBloopLayer.h"
#include "gameview/PlayerWidgetLayer.h"
#include "settings/Preferences.h"
#include "tests/game/GameTestSupport.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// Remembers every piece it is asked to draw.
class RecordingBloopSet : public BloopSet {
public:
    // The kind is widened from int8_t, which a failure message would print as a character.
    struct Piece {
        Vector3 anchor;
        int kind;
        int frame;
        float alpha;
    };
    // Nothing is passed on to the Graphics, so the calls recorded there are the layer's own and
    // can be compared exactly.
    void draw(Graphics*, const Vector3& anchor, int8_t kind, int32_t frame, float alpha) override {
        pieces.push_back(Piece{anchor, kind, frame, alpha});
    }
    // Counts calls, not sets: one set filling several slots of a CompositeBloopSet is counted once
    // per slot.
    void load(AssetGroup*) override { ++loads; }
    std::vector<Piece> pieces;
    int loads = 0;
};

// Gives each test an application whose theme starts without the pictures a layer looks up, so a
// test sets just those it wants to find in the recorded draws.
class LayerTest : public ::testing::Test {
protected:
    LayerTest() {
        // The new theme starts with one reference, held by the fixture. setTheme has to come
        // before release, because afterwards the application's reference is what keeps the theme
        // alive.
        theme = new PictureTheme;
        app.setTheme(theme);
        theme->release();
    }
    // Returns a copy, because the view that owns the metrics is gone when the call ends.
    BoardMetrics metricsFor(Board& board) {
        BoardView view(&graphics, &board, 150);
        return view.getMetrics();
    }
    TestApplication app;
    ArgGraphics graphics;
    // Not owned: it is valid for as long as the application keeps this theme.
    PictureTheme* theme;
};

TEST(AspectFillTest, CutsEqualBandsOffTheLongerSide) {
    struct Case {
        float w, h, fieldW, fieldH;
        Rect expected;
    };
    // Only x1 and y1 of the expected rectangle are compared. For the 4:3 picture, a height of 640
    // makes it 853.33 wide, 309.33 more than the field; that is 0.3625 of its width, so 0.18125
    // goes from each side. The square picture loses (1120 - 896) / 1120 = 0.2 of its height, 0.1
    // at each end.
    const Case cases[] = {
        {544, 640, 544, 640, Rect(0, 0, 1, 1)},
        // A 4:3 picture over a tall field loses bands left and right.
        {800, 600, 544, 640,
         Rect((800.0f / 600.0f * 640.0f - 544.0f) / (800.0f / 600.0f * 640.0f) * 0.5f, 0, 0, 1)},
        // A square picture under a wide field loses bands top and bottom.
        {100, 100, 1120, 896, Rect(0, (1120.0f - 896.0f) / 1120.0f * 0.5f, 1, 0)},
    };
    for (const Case& c : cases) {
        const Rect r = aspectFillSource(c.w, c.h, c.fieldW, c.fieldH);
        EXPECT_FLOAT_EQ(r.x1, c.expected.x1);
        EXPECT_FLOAT_EQ(r.y1, c.expected.y1);
        // The far edges must mirror the near ones, which is what keeps the picture centred.
        EXPECT_FLOAT_EQ(r.x2, 1.0f - r.x1);
        EXPECT_FLOAT_EQ(r.y2, 1.0f - r.y1);
    }
}

TEST_F(LayerTest, ImageBackgroundCoversTheFieldOnlyAndNothingWithoutAPicture) {
    AppGameServices clock(&app);
    // Rows come first, then columns. Ten rows of 64 make a field 640 high, and eight columns plus
    // the half piece of a shifted row make it 8 * 64 + 32 = 544 wide.
    Board board(&clock, 10, 8);
    const BoardMetrics m = metricsFor(board);
    const RefPtr<FakeImage> picture = RefPtr<FakeImage>::adopt(new FakeImage(800, 600));
    // A missing picture is allowed and must lead to no draw at all, not to a plain white field.
    ImageBackgroundLayer empty(nullptr, kWhite);
    empty.draw(&app, &graphics, &board, &m);
    EXPECT_TRUE(graphics.draws().empty());

    ImageBackgroundLayer layer(picture.get(), Color(1, 1, 1, 0.25f));
    layer.draw(&app, &graphics, &board, &m);
    // at(0) throws if the picture was not drawn, so the test fails here instead of reading past an
    // empty list.
    const DrawCall call = graphics.drawsOf(picture.get()).at(0);
    EXPECT_FLOAT_EQ(call.size.x, 544.0f);
    EXPECT_FLOAT_EQ(call.size.y, 640.0f);
    EXPECT_FLOAT_EQ(call.colour.a, 0.25f);
}

TEST_F(LayerTest, SilverBarSpansTheBoardAndIsAtMostOneRowHigh) {
    struct Case {
        int columns;
        int barW, barH;
        float tiledHeight;
    };
    const Case cases[] = {
        // s = 1120 / 512: 64 / s = 29.26 units of the image show.
        {17, 512, 64, 64.0f * 512.0f / 1120.0f},
        // A bar shorter than 64 / s shows whole.
        {8, 544, 40, 40.0f},
    };
    for (const Case& c : cases) {
        // Both cases share the fixture's recorder, and the at(0) lookups below must not find the
        // previous board's draws.
        graphics.forget();
        Image* blocks = theme->setImage(kImageDeadzoneBlocks, 64, 64);
        Image* bar = theme->setImage(kImageDeadzoneBar, c.barW, c.barH);
        AppGameServices clock(&app);
        Board board(&clock, 10, c.columns);
        const BoardMetrics m = metricsFor(board);
        DeadzoneLayer().draw(&app, &graphics, &board, &m);
        const DrawCall floor = graphics.drawsOf(blocks).at(0);
        EXPECT_FLOAT_EQ(floor.size.x, m.boardWidth);
        // The floor is three rows of 64 high.
        EXPECT_FLOAT_EQ(floor.size.y, 192.0f);
        const DrawCall silver = graphics.drawsOf(bar).at(0);
        // The bar is drawn in its own image units and the transform enlarges it. On 17 columns 512
        // units times 2.1875 fill the width of 1120, and the 29.26 units of height that show
        // become 64, one row.
        EXPECT_FLOAT_EQ(silver.size.x, static_cast<float>(c.barW));
        EXPECT_NEAR(silver.size.y, c.tiledHeight, 1e-4f);
        const float s = m.boardWidth / static_cast<float>(c.barW);
        const std::vector<std::string> scales = graphics.callsStartingWith("scale");
        ASSERT_FALSE(scales.empty());
        // The recorder keeps its calls as text, so the expected scale is written in the same form:
        // 1120 / 512 gives "scale 2.1875 2.1875 1".
        char expected[64];
        std::snprintf(expected, sizeof expected, "scale %g %g 1", s, s);
        // The last scale recorded has to be the bar's, so this also depends on nothing being
        // scaled after it.
        EXPECT_EQ(scales.back(), expected);
    }
}

TEST_F(LayerTest, PressPlateSitsOnThePressedCeilingWithScrewsAboveIt) {
    // An 8-column board is 544 units wide; a 512 x 64 plate stands 68 high.
    Image* plate = theme->setImage(kImagePressPlate, 512, 64);
    // The width of 16 matters below: half of it, 8, is added to a screw's left edge to get its
    // centre.
    Image* screw = theme->setImage(kImagePressScrew, 16, 32);
    const float w = 544.0f;
    // The plate keeps its proportions when stretched to the board's width: 64 * 544 / 512 = 68.
    const float ph = 64.0f * w / 512.0f;
    for (int shift = 0; shift <= 5; ++shift) {
        SCOPED_TRACE(shift);
        graphics.forget();
        AppGameServices clock(&app);
        Board board(&clock, 10, 8);
        board.setCeilingShift(shift);
        const BoardMetrics m = metricsFor(board);
        BloopPressLayer().draw(&app, &graphics, &board, &m);
        const std::vector<DrawCall> plates = graphics.drawsOf(plate);
        const std::vector<DrawCall> screws = graphics.drawsOf(screw);
        // Without a pressed ceiling the layer draws nothing, not even a plate out of sight.
        if (shift == 0) {
            EXPECT_TRUE(graphics.draws().empty());
            continue;
        }
        const float pressed = static_cast<float>(shift) * 64.0f;
        ASSERT_EQ(plates.size(), 1u);
        // Bottom edge = size - anchor.
        EXPECT_FLOAT_EQ(plates[0].size.y - plates[0].anchor.y, pressed);
        EXPECT_FLOAT_EQ(plates[0].size.x, w);
        // The screws fill what the plate leaves free above it. One row down, 64 - 68 = -4 leaves
        // no room and no screws; two rows down, 128 - 68 = 60 is their height.
        const float gap = pressed - ph;
        if (gap <= 0.0f) {
            EXPECT_TRUE(screws.empty());
            continue;
        }
        ASSERT_EQ(screws.size(), 2u);
        EXPECT_FLOAT_EQ(screws[0].size.y, gap);
        // Centred on a third and two thirds of the width.
        EXPECT_FLOAT_EQ(-screws[0].anchor.x + 8.0f, w / 3.0f);
        // An anchor is the negated position, so -anchor.x is the left edge. For the first screw
        // that is 181.33 - 8 = 173.33.
        EXPECT_FLOAT_EQ(-screws[1].anchor.x + 8.0f, 2.0f * w / 3.0f);
    }
}

TEST_F(LayerTest, OnboardLayerDrawsItsKindsFromEveryStoredRow) {
    AppGameServices clock(&app);
    Board board(&clock, 4, 4);
    board.addPiece(0, 0, BloopDesc(1, 3));
    board.addPiece(1, 0, BloopDesc(9, 0));  // a magic piece: outside 1 to 8
    board.addPiece(1, 1, BloopDesc(12, 0)); // a spider cell
    board.addPiece(0, 2, BloopDesc(8, 0));
    board.cellAt(0, 2)->hidden = 1; // carried by the spider
    // The two hidden overflow rows below the visible four.
    board.cellAt(4, 3)->desc = BloopDesc(2, 0);
    // Row 5, column 1. Arguments are row then column throughout, which is why this piece is
    // expected at y 320 and at x 64 plus any row shift.
    board.cellAt(5, 1)->desc = BloopDesc(3, 0);
    // The press moves the whole board down by 2 * 64 = 128. The layer applies this once as a
    // translate, so the anchors checked below do not contain it.
    board.setCeilingShift(2);
    const BoardMetrics m = metricsFor(board);

    const RefPtr<RecordingBloopSet> set = RefPtr<RecordingBloopSet>::adopt(new RecordingBloopSet);
    OnboardBloopLayer game(set.get(), 1, 8);
    game.setAlpha(0.5f);
    game.draw(&app, &graphics, &board, &m);
    EXPECT_EQ(graphics.callsStartingWith("translate").at(0), "translate 0 128 0");
    // Six cells are filled and three drawn: kinds 9 and 12 lie outside the layer's range, and the
    // kind 8 piece is hidden.
    ASSERT_EQ(set->pieces.size(), 3u);
    EXPECT_EQ(set->pieces[0].kind, 1);
    EXPECT_EQ(set->pieces[0].frame, 3);
    EXPECT_FLOAT_EQ(set->pieces[0].alpha, 0.5f);
    // A shifted row stands half a piece, 32, to the right. The board is asked which rows those
    // are, so the test does not depend on the pattern.
    const float rowShift4 = board.isRowShifted(4) ? 32.0f : 0.0f;
    const float rowShift5 = board.isRowShifted(5) ? 32.0f : 0.0f;
    EXPECT_FLOAT_EQ(set->pieces[1].anchor.x, -(3 * 64.0f + rowShift4));
    // Row 4 stands at 4 * 64 = 256, negated because it is given as an anchor.
    EXPECT_FLOAT_EQ(set->pieces[1].anchor.y, -256.0f);
    EXPECT_FLOAT_EQ(set->pieces[2].anchor.x, -(64.0f + rowShift5));
    EXPECT_FLOAT_EQ(set->pieces[2].anchor.y, -320.0f);

    set->pieces.clear();
    OnboardBloopLayer editor(set.get(), 1, 12);
    editor.draw(&app, &graphics, &board, &m);
    // The wider range adds kinds 9 and 12 to the three above. The hidden piece stays out, since
    // hiding does not depend on the range.
    EXPECT_EQ(set->pieces.size(), 5u);
}

TEST(CompositeBloopSetTest, KindsNineToTwelveReadPastTheSheetWidth) {
    ArgGraphics graphics;
    const RefPtr<FakeImage> colours = RefPtr<FakeImage>::adopt(new FakeImage(512, 704));
    const RefPtr<FakeImage> magic = RefPtr<FakeImage>::adopt(new FakeImage(256, 344));
    const RefPtr<FakeImage> spider = RefPtr<FakeImage>::adopt(new FakeImage(64, 64));
    CompositeBloopSet set;
    // The temporary RefPtr lets go at the end of the statement, so the composite has to hold its
    // own reference for the draws further down.
    set.setKindRange(RefPtr<BloopSet>::adopt(new SingleImageBloopSet(colours.get(), 8)).get(), 1,
                     8);
    set.setKindRange(RefPtr<BloopSet>::adopt(new SingleImageBloopSet(magic.get(), 3)).get(), 9, 11);
    set.setKind(RefPtr<BloopSet>::adopt(new SingleImageBloopSet(spider.get(), 1)).get(), 12);

    struct Case {
        int kind;
        Image* image;
        float left;
    };
    // The left edge is (kind - 1) / columns, with the board's kind used as it is and not counted
    // from the slot's first kind. Kind 9 on the three-column sheet gives 8 / 3, and kind 12 on the
    // single-column one gives 11.
    const Case cases[] = {{1, colours.get(), 0.0f},        {8, colours.get(), 7.0f / 8.0f},
                          {9, magic.get(), 8.0f / 3.0f},   {10, magic.get(), 3.0f},
                          {11, magic.get(), 10.0f / 3.0f}, {12, spider.get(), 11.0f}};
    for (const Case& c : cases) {
        // Cleared at the start of a pass and not at its end, because the checks after the loop
        // read the spider's draw from the last pass.
        graphics.forget();
        set.draw(&graphics, Vector3(32, 32, 0), static_cast<int8_t>(c.kind), 5, 0.75f);
        const std::vector<DrawCall> draws = graphics.draws();
        ASSERT_EQ(draws.size(), 1u) << c.kind;
        EXPECT_EQ(draws[0].image, c.image) << c.kind;
        EXPECT_FLOAT_EQ(draws[0].source.x1, c.left) << c.kind;
        EXPECT_FLOAT_EQ(draws[0].anchor.x, 32.0f);
        EXPECT_FLOAT_EQ(draws[0].colour.a, 0.75f);
    }
    // The square spider has one row: every frame shows it whole.
    EXPECT_FLOAT_EQ(graphics.draws()[0].source.y1, 0.0f);
    EXPECT_FLOAT_EQ(graphics.draws()[0].source.y2, 1.0f);
    graphics.forget();
    // Kind 0 may be drawn and shows nothing, although setKind refuses it as a slot.
    set.draw(&graphics, Vector3(), 0, 0, 1.0f);
    EXPECT_TRUE(graphics.draws().empty());
}

TEST(CompositeBloopSetTest, LoadsEachFilledSlotAndSkipsEmptyOnes) {
    ArgGraphics graphics;
    const RefPtr<RecordingBloopSet> colours =
        RefPtr<RecordingBloopSet>::adopt(new RecordingBloopSet);
    CompositeBloopSet set;
    set.setKindRange(colours.get(), 1, 8);
    set.setKindRange(colours.get(), 5, 4); // first past last: nothing
    set.load(nullptr);
    // The same set fills eight slots and is loaded once for each of them; the reversed range adds
    // none.
    EXPECT_EQ(colours->loads, 8);
    // Kind 9 has no set, so this draw is passed over and the piece checked below comes from the
    // kind 3 draw.
    set.draw(&graphics, Vector3(1, 2, 0), 9, 0, 1.0f);
    set.draw(&graphics, Vector3(1, 2, 0), 3, 4, 0.5f);
    ASSERT_EQ(colours->pieces.size(), 1u);
    EXPECT_EQ(colours->pieces[0].kind, 3);
    EXPECT_EQ(colours->pieces[0].frame, 4);
}

TEST(CompositeBloopSetDeathTest, KindsOutsideTheRangeAndUnloadedSheetsAreFatal) {
    // This style runs the test binary again for each death check, so the child does not inherit a
    // fork of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ArgGraphics graphics;
    CompositeBloopSet set;
    // Slots run from 1 to 12, while draw also accepts 0. The kind is checked even when the set
    // passed is null.
    EXPECT_DEATH(set.setKind(nullptr, 13), "");
    EXPECT_DEATH(set.setKind(nullptr, 0), "");
    EXPECT_DEATH(set.setKindRange(nullptr, 0, 3), "");
    EXPECT_DEATH(set.draw(&graphics, Vector3(), 13, 0, 1.0f), "");
    EXPECT_DEATH(set.draw(&graphics, Vector3(), -1, 0, 1.0f), "");

    TestApplication app;
    AssetManager manager(app.getResourcePath(""), AssetManager::Detached{});
    SingleImageBloopSet sheet(&manager, "Themes/default/Images/magic_default.png", 3, true);
    set.setKind(&sheet, 9);
    // load was never called on the sheet, so drawing from it must stop with a message that
    // contains this word.
    EXPECT_DEATH(set.draw(&graphics, Vector3(), 9, 0, 1.0f), "loaded");
    // The sheet is a local declared after the composite and is destroyed before it, so its slot is
    // emptied while the sheet still exists.
    set.setKind(nullptr, 9);
}

} // namespace

namespace {

// A started game of the given width on a small picture board.
struct WidthGame {
    // The members are declared in the order they depend on each other: the services use the
    // application, and the game uses services, host and rules. The game is therefore destroyed
    // first, while all of them still exist.
    explicit WidthGame(int32_t columns) : app(new TestApplication), services(app.get()) {
        GameParams params;
        params.difficulty = 5;
        params.customColumns = columns;
        params.customRows = 10;
        params.seed = 5;
        app->getPreferences()->setValue(kPrefMagicChance, 0);
        rules = RefPtr<FixtureRules>::adopt(new FixtureRules(params, {"1 2 3"}));
        game.reset(new Game(&services, &host, rules.get(), params.seed, 0));
        game->setSoundLookup(app->getFakeTheme());
        game->start();
    }
    std::unique_ptr<TestApplication> app;
    AppGameServices services;
    RecordingGameHost host;
    RefPtr<FixtureRules> rules;
    std::unique_ptr<Game> game;
};

TEST(PlayerWidgetLayerTest, BarrelFrameFollowsArmingRecoilAndReadiness) {
    // An armed barrel shows frame 1 at either recoil, and a ready one that is not armed shows 0
    // even at recoil 0.5. Otherwise the frame follows the recoil: 0 gives 0, and the samples above
    // it fit four equal steps, so 0.3 gives 1 + 1 = 2 and 0.99 gives 1 + 3 = 4.
    const struct {
        bool armed;
        float recoil;
        bool ready;
        int32_t frame;
    } cases[] = {{true, 0.0f, true, 1},    {true, 0.5f, false, 1},  {false, 0.0f, false, 0},
                 {false, 0.01f, false, 1}, {false, 0.3f, false, 2}, {false, 0.6f, false, 3},
                 {false, 0.99f, false, 4}, {false, 0.5f, true, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerWidgetLayer::barrelFrame(c.armed, c.recoil, c.ready), c.frame)
            << c.armed << " " << c.recoil << " " << c.ready;
    }
}

TEST(PlayerWidgetLayerTest, NarrowBoardsDropTheRobotAndThenTheLoader) {
    // Both limits are tested from each side: the loader needs 6 columns and the robot 7.
    const struct {
        int32_t columns;
        bool robot;
        bool loader;
    } cases[] = {{5, false, false}, {6, false, true}, {7, true, true}, {17, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        WidthGame play(c.columns);
        PictureTheme* theme = new PictureTheme;
        Image* robot = theme->setImage(kImageRobot, 7 * 40, 60);
        // Five frames side by side, matching the frames 0 to 4 that barrelFrame returns.
        theme->setImage(kImageCannonBarrel, 5 * 36, 100);
        Image* glass = theme->setImage(kImageGlobeGlass, 44, 44);
        theme->setImage(kImageCannonGlass, 82, 82);
        theme->setImage(kImageCannonWindow, 82, 82);
        Image* globe = theme->setImage(kImageGlobe, 44, 60);
        play.app->setTheme(theme);
        const RefPtr<RecordingBloopSet> set =
            RefPtr<RecordingBloopSet>::adopt(new RecordingBloopSet);
        const RefPtr<PlayerWidgetLayer> layer = RefPtr<PlayerWidgetLayer>::adopt(
            new PlayerWidgetLayer(theme, play.game.get(), set.get()));
        theme->release();
        ArgGraphics graphics;
        // The view must stay alive through the draw, because the layer is handed a pointer to the
        // metrics inside it.
        BoardView view(&graphics, play.game->getBoard(), 150);
        layer->draw(play.app.get(), &graphics, play.game->getBoard(), &view.getMetrics());
        // Counts sprite frames instead of looking for the robot's picture: the barrel is one and
        // the robot the other, so two means both were drawn.
        const bool robotDrawn = graphics.count("drawSpriteFrame") == 2;
        EXPECT_EQ(robotDrawn, c.robot);
        EXPECT_EQ(!graphics.drawsOf(globe).empty(), c.loader);
        // The cannon piece and, with the loader, the waiting bubble's piece.
        EXPECT_EQ(set->pieces.size(), c.loader ? 2u : 1u);
        if (c.loader) {
            EXPECT_EQ(graphics.drawsOf(glass).size(), 1u);
        }
        (void)robot;
    }
}

TEST(PlayerWidgetLayerTest, BubblesStandOnWholeUnits) {
    WidthGame play(17);
    PictureTheme* theme = new PictureTheme;
    theme->setImage(kImageGlobeGlass, 44, 44);
    theme->setImage(kImageGlobe, 44, 60);
    play.app->setTheme(theme);
    const RefPtr<RecordingBloopSet> set = RefPtr<RecordingBloopSet>::adopt(new RecordingBloopSet);
    const RefPtr<PlayerWidgetLayer> layer =
        RefPtr<PlayerWidgetLayer>::adopt(new PlayerWidgetLayer(theme, play.game.get(), set.get()));
    theme->release();
    // Fractions are cut towards zero: -12.75 becomes -12 and 3.5 becomes 3. Rounding down would
    // give -13, and rounding to the nearest would give -13 and 4.
    play.game->getBubble()->setPosition(Vector3(-12.75f, 3.5f, 0.0f));
    ArgGraphics graphics;
    BoardView view(&graphics, play.game->getBoard(), 150);
    layer->draw(play.app.get(), &graphics, play.game->getBoard(), &view.getMetrics());
    const std::vector<std::string> moves = graphics.callsStartingWith("translate");
    // The layer moves other parts too, so the bubble's translate is looked for anywhere among
    // them.
    EXPECT_NE(std::find(moves.begin(), moves.end(), "translate -12 3 0"), moves.end());
}

} // namespace

namespace {

TEST(OffboardBloopLayerTest, MovesScalesTurnsAndFollowsThePressWhenBoardRelative) {
    WidthGame play(8);
    // Two rows of press, which have to appear as 128 in front of the carried piece and nowhere for
    // the flying one.
    play.game->getBoard()->setCeilingShift(2);
    const RefPtr<ClearPath> path = RefPtr<ClearPath>::adopt(new ClearPath);
    // The true in the constructor is what makes this piece follow the board; the flying one passes
    // false and is placed by its own position alone.
    const RefPtr<OffboardBloopDesc> carried = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(3, 2), path.get(), Vector3(), true, 100));
    carried->setPosition(Vector3(100, 200, 0));
    carried->setScale(Vector3(0.5f, 0.5f, 1));
    carried->setRotation(0.25f);
    const RefPtr<OffboardBloopDesc> flying = RefPtr<OffboardBloopDesc>::adopt(
        new OffboardBloopDesc(BloopDesc(4, 0), path.get(), Vector3(), false, 100));
    flying->setPosition(Vector3(10, 20, 0));
    flying->setScale(Vector3(1, 1, 1));
    play.game->addOffboard(carried.get());
    play.game->addOffboard(flying.get());

    const RefPtr<RecordingBloopSet> set = RefPtr<RecordingBloopSet>::adopt(new RecordingBloopSet);
    OffboardBloopLayer layer(play.game.get(), set.get());
    ArgGraphics graphics;
    // No metrics are passed, since the positions come from the pieces themselves.
    layer.draw(play.app.get(), &graphics, play.game->getBoard(), nullptr);
    const std::vector<std::string> expected = {
        "push", "translate 0 128 0", "translate 100 200 0", "scale 0.5 0.5 1", "rotate 0.25", "pop",
        "push", "translate 10 20 0", "scale 1 1 1",         "rotate 0",        "pop"};
    // The order is part of the check: the move comes before the scale, otherwise the distance
    // would shrink with the piece. Push and pop around each piece keep the first one's transform
    // off the second.
    EXPECT_EQ(graphics.calls(), expected);
    ASSERT_EQ(set->pieces.size(), 2u);
    EXPECT_EQ(set->pieces[0].kind, 3);
    EXPECT_EQ(set->pieces[0].frame, 2);
    // Half of a 64 unit piece, so that it turns and scales about its centre.
    EXPECT_FLOAT_EQ(set->pieces[0].anchor.x, 32.0f);
    // The game is destroyed after the descriptors' pointers and the path, so both are taken off
    // its list while they are still held here.
    play.game->removeOffboard(carried.get());
    play.game->removeOffboard(flying.get());
}

} // namespace
