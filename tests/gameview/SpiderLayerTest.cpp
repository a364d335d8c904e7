// The spider's layer, drawn into a renderer that keeps its transform: the
// web points from the spider at the aimed cell for every direction on both
// row parities, nothing is shot at the spider itself, the swap's two pieces
// meet half way, the ceiling press moves the spider down, and the carried
// colour hangs at x 64.

#include "gameview/SpiderLayer.h"
#include "assets/ThemeSlots.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "game/RulesFactory.h"
#include "game/Spider.h"
#include "game/SpiderRules.h"
#include "tests/gameview/GameviewTestSupport.h"
#include "tests/support/FakeGameServices.h"
#include "tests/support/RecordingGameHost.h"
#include "tests/support/TestApplication.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// A 2D affine transform: x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    // The defaults are the identity, so a fresh renderer maps a drawing point onto the same screen
    // point until something moves it.
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // Gives the product of this matrix and m, which applies m to a point first and this transform
    // afterwards. A translation by (10, 0) followed by then() of a scale by 2 has a = 2 and e =
    // 10, so (1, 0) lands at x = 12. Swapping the operands would scale the offset as well.
    Affine then(const Affine& m) const {
        Affine r;
        r.a = a * m.a + c * m.b;
        r.b = b * m.a + d * m.b;
        r.c = a * m.c + c * m.d;
        r.d = b * m.c + d * m.d;
        r.e = a * m.e + c * m.f + e;
        r.f = b * m.e + d * m.f + f;
        return r;
    }
    Vector3 apply(float x, float y) const {
        return Vector3(a * x + c * y + e, b * x + d * y + f, 0.0f);
    }
};

// Keeps the matrix stack as the real renderer does (a positive rotation
// turns +x towards +y) and the transform of every sprite and piece drawn.
class MatrixGraphics : public RecordingGraphics {
public:
    void pushMatrix() override { m_stack.push_back(m_current); }
    // Needs an earlier pushMatrix() that has not been popped yet, because back() on an empty
    // vector is undefined.
    void popMatrix() override {
        m_current = m_stack.back();
        m_stack.pop_back();
    }
    // Each new step is composed on the right of the current matrix, so an offset given after a
    // rotation or scale runs along the turned or scaled axes.
    void translate(const Vector3& t) override {
        Affine m;
        m.e = t.x;
        m.f = t.y;
        m_current = m_current.then(m);
    }
    // With b = sin and c = -sin a quarter turn carries (1, 0) to (0, 1), which on a screen whose y
    // grows downwards looks clockwise.
    void rotate(float radians) override {
        Affine m;
        m.a = std::cos(radians);
        m.b = std::sin(radians);
        m.c = -std::sin(radians);
        m.d = std::cos(radians);
        m_current = m_current.then(m);
    }
    void scale(const Vector3& s) override {
        Affine m;
        m.a = s.x;
        m.d = s.y;
        m_current = m_current.then(m);
    }
    // Only the matrix and the frame are kept. The position argument is dropped, so the tests rely
    // on the layer placing the web through the matrix.
    void drawSpriteFrame(Sprite*, int frame, const Vector3&, int, const Color&) override {
        webs.push_back(m_current);
        webFrames.push_back(frame);
    }
    const Affine& current() const { return m_current; }

    // Both lists grow together, one entry per sprite, so an index means the same draw in each.
    // They keep growing until LayerWorld::draw() clears them.
    std::vector<Affine> webs;
    std::vector<int> webFrames;

private:
    Affine m_current;
    std::vector<Affine> m_stack;
};

// Stands in for the real piece pictures: instead of drawing, it notes which piece was asked for
// and where the matrix stood at that moment.
class TransformBloopSet : public BloopSet {
public:
    explicit TransformBloopSet(MatrixGraphics* graphics) : m_graphics(graphics) {}
    struct Piece {
        int kind;
        int frame;
        Vector3 at;
        // Where the picture's points land: its 64-unit square runs from -32 to 32.
        Affine transform;
    };
    // The position passed in is ignored. The place recorded is where the current matrix sends the
    // origin, and the whole matrix is kept too, so that a test can find the corners of a turned
    // picture.
    void draw(Graphics*, const Vector3&, int8_t kind, int32_t frame, float) override {
        pieces.push_back(
            Piece{kind, frame, m_graphics->current().apply(0.0f, 0.0f), m_graphics->current()});
    }
    void load(AssetGroup*) override {}
    std::vector<Piece> pieces;

private:
    // Borrowed, so the renderer must outlive this set. LayerWorld declares its renderer first for
    // that reason.
    MatrixGraphics* m_graphics;
};

// The spider's aiming keys in order: U, D, L and R.
void aim(Spider* spider, const char* keys) {
    for (const char* k = keys; *k != '\0'; ++k) {
        spider->move(*k == 'U'   ? Spider::kUp
                     : *k == 'D' ? Spider::kDown
                     : *k == 'L' ? Spider::kLeft
                                 : Spider::kRight);
    }
}

struct LayerWorld {
    explicit LayerWorld(int32_t columns = 8) : host(GameTypeKey(1, GameModes::kSpider, 5)) {
        theme = new PictureTheme;
        theme->setImage(kImageWeb, 192, 64);
        theme->setImage(kImageCornerWeb, 64, 64);
        app.setTheme(theme);
        // Gives up the reference that came with new, after the application has been handed the
        // theme. From here on the theme member is a plain pointer that keeps nothing alive.
        theme->release();
        GameParams params;
        params.mode = GameModes::kSpider;
        params.difficulty = 5;
        params.customRows = 10;
        params.customColumns = columns;
        // No starting rows are asked for, so a test that needs a piece puts it on the board
        // itself.
        params.customStartingRows = 0;
        rules = RefPtr<SpiderRules>::adopt(new SpiderRules(params));
        game.reset(new Game(&services, &host, rules.get(), 5, 0));
        set = RefPtr<TransformBloopSet>::adopt(new TransformBloopSet(&graphics));
        layer = RefPtr<SpiderLayer>::adopt(new SpiderLayer(spider(), set.get()));
    }
    Spider* spider() { return rules->getSpider(); }
    Board* board() { return game->getBoard(); }
    // Empties the records first, so that the counts and searches in a test see one frame and not
    // the sum of several.
    void draw() {
        graphics.webs.clear();
        graphics.webFrames.clear();
        set->pieces.clear();
        layer->draw(&app, &graphics, board(), nullptr);
    }
    // The cell's middle on screen, which is its place on the board lowered by 64 units for each
    // step of ceiling shift. A shift of 2 adds 128 to y.
    Vector3 viewCentre(const CellCoord& cell) {
        Vector3 c = board()->cellCentre(cell.row, cell.col);
        c.y += static_cast<float>(board()->getCeilingShift()) * 64.0f;
        return c;
    }
    // The spider piece as drawn.
    const TransformBloopSet::Piece* spiderPiece() {
        // Returns the first match, or null if no spider was drawn. The pointer leads into the
        // set's vector, so the next draw() makes it invalid; copy what is needed before drawing
        // again.
        for (const auto& piece : set->pieces) {
            if (piece.kind == BloopDesc::kSpider) {
                return &piece;
            }
        }
        return nullptr;
    }

    // The order of these members matters, as they are destroyed from last to first: the layer goes
    // before its set, the set before its renderer, and the game before the rules, host and
    // services it was given pointers to.
    TestApplication app;
    PictureTheme* theme;
    FakeGameServices services;
    RecordingGameHost host;
    RefPtr<SpiderRules> rules;
    std::unique_ptr<Game> game;
    MatrixGraphics graphics;
    RefPtr<TransformBloopSet> set;
    RefPtr<SpiderLayer> layer;
};

} // namespace

TEST(SpiderLayerTest, TheWebPointsAtTheAimedCellInEveryDirection) {
    // Row 3 is shifted, row 4 is not.
    for (const CellCoord at : {CellCoord(3, 4), CellCoord(4, 4)}) {
        SCOPED_TRACE(std::to_string(at.row));
        std::set<int32_t> directions;
        const char* sequences[] = {"U", "D", "L", "R", "UL", "UR", "DL", "DR", "ULL", "DRR"};
        for (const char* keys : sequences) {
            // A new world for each sequence, so that no aim is carried over from the one before.
            LayerWorld w;
            w.spider()->moveTo(at);
            aim(w.spider(), keys);
            w.spider()->setFrame(2);
            w.draw();
            ASSERT_EQ(w.graphics.webs.size(), 1u) << keys;
            EXPECT_EQ(w.graphics.webFrames[0], 2);
            const Affine& web = w.graphics.webs[0];
            const Vector3 from = web.apply(0.0f, 0.0f);
            // The web picture extends along its own +y axis, so this point minus the origin's
            // gives the direction it is shot in on screen.
            const Vector3 along = web.apply(0.0f, 1.0f);
            const Vector3 p = w.viewCentre(at);
            const Vector3 t = w.viewCentre(w.spider()->getTarget());
            EXPECT_NEAR(from.x, p.x, 0.01f);
            EXPECT_NEAR(from.y, p.y, 0.01f);
            const float wx = along.x - from.x;
            const float wy = along.y - from.y;
            const float tx = t.x - p.x;
            const float ty = t.y - p.y;
            // The dot product over both lengths gives the cosine of the angle between web and
            // target; above 0.99 means within about 8 degrees. A target in the spider's own cell
            // would have length zero and give NaN, which fails the comparison too.
            const float cosine =
                (wx * tx + wy * ty) / (std::sqrt(wx * wx + wy * wy) * std::sqrt(tx * tx + ty * ty));
            EXPECT_GT(cosine, 0.99f) << keys << " direction " << w.spider()->getWebDirection();
            // Ten sequences lead to at most six directions, and the set merges the repeats. The
            // count after the loop proves that no direction was missed.
            directions.insert(w.spider()->getWebDirection());
        }
        EXPECT_EQ(directions.size(), 6u) << "every direction was drawn";
    }
}

// Beside either wall, on either row parity and turned towards any aim, the
// spider's picture (its legs reach the corners) stays between the walls,
// and no further in from its cell than it must.
TEST(SpiderLayerTest, TheSpiderStaysInsideTheWallsWhicheverWayItTurns) {
    const int32_t columns = 8;
    // Eight cells of 64 units plus the half cell by which shifted rows stick out, 544 in all.
    const float width = (columns + 0.5f) * 64.0f;
    // Row 3 is shifted, row 4 is not.
    for (const CellCoord at :
         {CellCoord(3, 0), CellCoord(4, 0), CellCoord(3, columns - 1), CellCoord(4, columns - 1)}) {
        std::set<int32_t> directions;
        for (const char* keys : {"", "U", "D", "L", "R", "UL", "UR", "DL", "DR"}) {
            SCOPED_TRACE(std::to_string(at.row) + "," + std::to_string(at.col) + " " + keys);
            LayerWorld w(columns);
            w.spider()->moveTo(at);
            aim(w.spider(), keys);
            directions.insert(w.spider()->getWebDirection());
            w.draw();
            const TransformBloopSet::Piece* spider = w.spiderPiece();
            ASSERT_NE(spider, nullptr);
            // Starting from the opposite walls lets the first corner inside the board replace
            // either value.
            float left = width;
            float right = 0.0f;
            for (const float x : {-32.0f, 32.0f}) {
                for (const float y : {-32.0f, 32.0f}) {
                    // All four corners are needed, since a turned square is wider than 64: at 30
                    // degrees it reaches 32 * (0.866 + 0.5), about 43.7 units, to either side of
                    // its middle.
                    const Vector3 corner = spider->transform.apply(x, y);
                    left = std::min(left, corner.x);
                    right = std::max(right, corner.x);
                }
            }
            EXPECT_GE(left, -0.01f);
            EXPECT_LE(right, width + 0.01f);
            // Touching the wall it comes nearest, or in its own cell's middle.
            const float centre = w.viewCentre(at).x;
            EXPECT_TRUE(std::fabs(spider->at.x - centre) < 0.01f || std::fabs(left) < 0.01f ||
                        std::fabs(right - width) < 0.01f)
                << "drawn at " << spider->at.x << ", its cell's middle at " << centre;
        }
        // Three is the least any of these cells offers: column 0 of the unshifted row has
        // neighbours only to the right, above right and below right.
        EXPECT_GE(directions.size(), 3u) << "turned every way the wall leaves";
    }
}

TEST(SpiderLayerTest, NoWebAtItselfAndTheSwapMeetsHalfWay) {
    LayerWorld w;
    w.spider()->moveTo(CellCoord(3, 4));
    w.draw();
    EXPECT_TRUE(w.graphics.webs.empty());
    ASSERT_NE(w.spiderPiece(), nullptr);
    EXPECT_NEAR(w.spiderPiece()->at.x, w.viewCentre(CellCoord(3, 4)).x, 0.01f);

    // Row 3 is shifted, so the cell above and to the right of (3, 4) is (2, 5). The piece must be
    // there before startCarry(), which needs something to take.
    w.board()->addPiece(2, 5, BloopDesc(3, 0));
    w.spider()->move(Spider::kUp);
    ASSERT_TRUE(w.spider()->startCarry());
    w.spider()->setProgress(0.5f);
    w.draw();
    const Vector3 p = w.viewCentre(CellCoord(3, 4));
    const Vector3 t = w.viewCentre(CellCoord(2, 5));
    const TransformBloopSet::Piece* spider = w.spiderPiece();
    ASSERT_NE(spider, nullptr);
    const TransformBloopSet::Piece* taken = nullptr;
    for (const auto& piece : w.set->pieces) {
        if (piece.kind == 3) {
            taken = &piece;
        }
    }
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->frame, 2);
    // At half progress the way from p to t and the way from t to p share their midpoint, so the
    // two pieces are expected at the same spot.
    EXPECT_NEAR(spider->at.x, (p.x + t.x) / 2.0f, 0.01f);
    EXPECT_NEAR(spider->at.y, (p.y + t.y) / 2.0f, 0.01f);
    EXPECT_NEAR(taken->at.x, spider->at.x, 0.01f);
    EXPECT_NEAR(taken->at.y, spider->at.y, 0.01f);
}

TEST(SpiderLayerTest, ThePressMovesTheSpiderDownAndTheCarriedColourHangsAtX64) {
    // Two board widths show that the carried colour's place does not depend on the number of
    // columns.
    for (const int32_t columns : {8, 17}) {
        LayerWorld w(columns);
        w.spider()->moveTo(CellCoord(3, 4));
        w.draw();
        // Copied as a number, because the next draw() clears the piece it comes from.
        const float before = w.spiderPiece()->at.y;
        // Two steps of 64 units make the 128 expected below.
        w.board()->dropCeiling();
        w.board()->dropCeiling();
        w.draw();
        EXPECT_NEAR(w.spiderPiece()->at.y - before, 128.0f, 0.01f);
        // Relies on the layer drawing the carried colour after everything else.
        const TransformBloopSet::Piece& carried = w.set->pieces.back();
        EXPECT_EQ(carried.kind, w.spider()->getCarried().kind);
        EXPECT_NEAR(carried.at.x, 64.0f, 0.01f) << columns;
    }
}
