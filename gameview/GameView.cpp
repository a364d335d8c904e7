/*
 * Draws what surrounds the board: the backdrop, the logo, the side panel with shot count, danger
 * meter and score, the next piece's globe and the level title. layout works out the panel
 * positions from the window and the theme's picture sizes, when the view is made and when the game
 * is set. draw then reads the game's current values on each frame. A picture the theme lacks
 * counts as size 0 and is left out. The board view is optional, and affects only the backdrop and
 * the room for the title.
 */
#include "gameview/GameView.h"

#include "app/Application.h"
#include "assets/BloopSet.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "game/Board.h"
#include "game/Game.h"
#include "game/GameMath.h"
#include "gameview/BoardView.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "graphics/TextFit.h"
#include "settings/Preferences.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Shared by the fitting test in showsCannonIcon and the drawing in drawScore, which must agree.
constexpr float kCannonIconScale = 0.3f;
// "Press ESC to pause" ends this far inside the score window's right edge: at
// 12 points it is about 130 units wide and needs nearly the whole window.
constexpr float kHintRightMargin = 10.0f;
// The title's right margin, and the least gap it keeps from the board's frame.
constexpr float kTitleRightMargin = 10.0f;
constexpr float kTitleGap = 5.0f;
// Measured down from the top of the score window.
constexpr float kHintCentreY = 60.0f;
// The player-widget layer hides its elevator on boards this narrow.
constexpr int32_t kGlobeColumns = 5;

// Whole-number half, so odd widths round down: 151 gives 75.
int halfWidth(Image* image) {
    return image != nullptr ? image->getWidth() / 2 : 0;
}
float width(Image* image) {
    return image != nullptr ? static_cast<float>(image->getWidth()) : 0.0f;
}
float height(Image* image) {
    return image != nullptr ? static_cast<float>(image->getHeight()) : 0.0f;
}

// Without a font (a renderer that keeps no glyphs) text takes no room.
int textWidth(Font* font, const String& text) {
    return font != nullptr ? font->getWidth(text) : 0;
}
int textHeight(Font* font, const String& text) {
    return font != nullptr ? font->getHeight(text) : 0;
}

String number(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return String(text);
}

// Skips a null picture and restores the matrix, so callers can pass a theme lookup straight in.
void drawAt(Graphics* graphics, Image* image, const Vector3& position, const Color& colour) {
    if (image == nullptr) {
        return;
    }
    graphics->pushMatrix();
    graphics->translate(position);
    graphics->drawImage(image, Vector3(0.0f, 0.0f, 0.0f), 0, colour);
    graphics->popMatrix();
}

} // namespace

GameView::GameView(Application* app, Game* game) : m_game(game), m_app(app) {
    Graphics* graphics = app->getGraphics();
    m_largeFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 16));
    m_smallFont = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 12));
    layout();
}

void GameView::setGame(Game* game) {
    m_game = game;
    layout();
}

void GameView::layout() {
    Graphics* graphics = m_app->getGraphics();
    const float w = static_cast<float>(graphics->getLogicalWidth());
    m_boardAreaWidth = w - kPanelWidth;
    m_boardAreaHeight = static_cast<float>(graphics->getLogicalHeight());
    m_panelOrigin = Vector3(w - kPanelWidth, 0.0f, 0.0f);
    Image* scoreTitle = themeImage(m_app->getTheme(), kImageScoreTitle);
    // The pictures in this column are centred on x = 75 of the panel: one 120 wide starts at 75 -
    // 60 = 15.
    m_dangerTitlePosition = Vector3(
        static_cast<float>(75 - halfWidth(themeImage(m_app->getTheme(), kImageDangerTitle))), 75.0f,
        0.0f);
    m_meterPosition = Vector3(
        static_cast<float>(75 - halfWidth(themeImage(m_app->getTheme(), kImageDangerMeterBorder))),
        130.0f, 0.0f);
    m_scoreTitlePosition = Vector3(static_cast<float>(75 - halfWidth(scoreTitle)), 420.0f, 0.0f);
    // Placed right under the score title, so its height depends on that picture: a title 30 high
    // puts the window at 450.
    m_scoreWindowPosition = Vector3(
        static_cast<float>(75 - halfWidth(themeImage(m_app->getTheme(), kImageScoreWindow))),
        420.0f + height(scoreTitle), 0.0f);
}

float GameView::dangerRatio() const {
    const int32_t limit = m_game->getDangerLimit();
    // A limit of 0 or less gives an empty meter instead of a division by zero.
    return limit > 0 ? m_game->getDanger() / static_cast<float>(limit) : 0.0f;
}

Color GameView::dangerColour() const {
    Preferences* prefs = m_app->getPreferences();
    // The exact comparison works because a danger equal to the limit divides to exactly 1. Any
    // other ratio, even one above 1, stays white.
    if (prefs == nullptr || prefs->getValue(kPrefDangerFlash) != 1 || dangerRatio() != 1.0f) {
        return kWhite;
    }
    const float t = static_cast<float>(m_app->getTicks() % 1000u);
    // Half a sine wave over 1000 ticks: pure red at 0, white at 500 where the sine is 1, and back
    // towards red.
    const float s = std::sin(PI * t / 1000.0f);
    return Color(1.0f, s, s, 1.0f);
}

// Where the score row begins, counted leftwards from 110. A score 60 wide gives 50. With a square
// cheese icon scaled to a text height of 16 it is 110 - 5 - 60 - 16 = 29. The gap and the icon's
// scaling repeat those in drawScore, so change them together.
int32_t GameView::scoreRowLeft() const {
    const int32_t scoreWidth = textWidth(m_largeFont.get(), number(m_game->getScore()));
    Image* cheese = themeImage(m_app->getTheme(), kImageCheeseIcon);
    // The height test guards the division that scales the icon.
    if (!m_game->isCheesy() || cheese == nullptr || cheese->getHeight() <= 0) {
        return 110 - scoreWidth;
    }
    const float scoreHeight =
        static_cast<float>(textHeight(m_largeFont.get(), number(m_game->getScore())));
    const float iconWidth = width(cheese) * scoreHeight / height(cheese);
    return static_cast<int32_t>(110.0f - 5.0f - static_cast<float>(scoreWidth) - iconWidth);
}

bool GameView::showsCannonIcon() const {
    Image* icon = themeImage(m_app->getTheme(), kImageCannonIcon);
    // An icon 100 wide counts as 30, which passes against a row starting at 50 but not against one
    // at 29.
    return icon != nullptr && static_cast<int32_t>(kCannonIconScale * width(icon)) < scoreRowLeft();
}

bool GameView::showsGlobe() const {
    return m_game->getBoard()->getColumns() <= kGlobeColumns;
}

void GameView::drawBackdrop(Application* app, Graphics* graphics) {
    Image* backdrop = themeImage(app->getTheme(), kImageBoardBackdrop);
    if (backdrop == nullptr) {
        return;
    }
    const float w = static_cast<float>(graphics->getLogicalWidth());
    const float h = static_cast<float>(graphics->getLogicalHeight());
    const auto whole = [&] {
        graphics->drawImageScaled(backdrop, Vector3(0.0f, 0.0f, 0.0f), Vector3(w, h, 0.0f), 0,
                                  kWhite);
    };
    // Unless the board's last drawing showed its kept picture, the backdrop may be seen through
    // the layers and is painted whole.
    if (m_boardView == nullptr || !m_boardView->isPictureShown()) {
        whole();
        return;
    }
    // Four bands around the board, each the whole stretched picture cut by a clip, so every
    // pixel gets just what the whole picture gives it. They reach a unit into the board, which
    // the board's picture covers, so that no rounding of a clip leaves a pixel out.
    const Rect board = m_boardView->getBoardRect();
    // A board rectangle from (231, 3) to (775, 771) gives 232, 4, 774 and 770. The upper and lower
    // bands span the full window width, and the side bands only fill the height between them, so
    // the four do not overlap.
    const float left = board.x1 + 1.0f;
    const float top = board.y1 + 1.0f;
    const float right = board.x2 - 1.0f;
    const float bottom = board.y2 - 1.0f;
    const Rect bands[4] = {Rect(0.0f, 0.0f, w, top), Rect(0.0f, bottom, w, h),
                           Rect(0.0f, top, left, bottom), Rect(right, top, w, bottom)};
    for (const Rect& band : bands) {
        // A band without width or height is skipped.
        if (band.x2 > band.x1 && band.y2 > band.y1) {
            graphics->setClipRect(band);
            whole();
        }
    }
    // Without this the logo, panel and title would be cut to the last band.
    graphics->clearClipRect();
}

bool GameView::draw(Application* app, Graphics* graphics) {
    const float w = static_cast<float>(graphics->getLogicalWidth());
    const float h = static_cast<float>(graphics->getLogicalHeight());
    drawBackdrop(app, graphics);
    Image* logo = themeImage(app->getTheme(), kImageLogo);
    drawAt(graphics, logo, Vector3(w - width(logo), 0.0f, 0.0f), kWhite);

    graphics->pushMatrix();
    graphics->translate(m_panelOrigin);
    drawPanel(graphics);
    graphics->popMatrix();

    if (showsGlobe()) {
        drawGlobe(graphics);
    }

    // Shortened before it is measured, since the anchor below needs the width of the text really
    // drawn.
    const String title = fitText(m_largeFont.get(), m_game->getTitle(), titleRoom(w));
    graphics->pushMatrix();
    // The origin is the window's lower right corner, and the last argument of drawText is the
    // point of the text that lands on it. The title thus ends 10 units from the right edge and 3
    // above the bottom, however long it is.
    graphics->translate(Vector3(w, h, 0.0f));
    graphics->drawText(
        title, m_largeFont.get(), kYellow,
        Vector3(static_cast<float>(textWidth(m_largeFont.get(), title)) + kTitleRightMargin,
                static_cast<float>(textHeight(m_largeFont.get(), title)) + 3.0f, 0.0f));
    graphics->popMatrix();
    return false;
}

// The room starts at the panel or at the frame's right edge, whichever is further left. In a
// window 1200 wide with the frame's edge at 778 as the smaller, it is 1200 - 10 - (778 + 5) = 407.
int GameView::titleRoom(float w) const {
    float left = w - kPanelWidth;
    if (m_boardView != nullptr) {
        const BoardMetrics& board = m_boardView->getMetrics();
        left = std::min(left, board.framePosition.x + board.frameWidth);
    }
    return static_cast<int>(w - kTitleRightMargin - (left + kTitleGap));
}

void GameView::drawPanel(Graphics* graphics) {
    const String label("Bloops Used: ");
    graphics->pushMatrix();
    graphics->translate(m_shotCounterPosition);
    // The label ends at the counter position and the number starts there, so the label stays put
    // as the number grows.
    graphics->drawText(
        label, m_smallFont.get(), kYellow,
        Vector3(static_cast<float>(textWidth(m_smallFont.get(), label)), 0.0f, 0.0f));
    graphics->drawText(number(m_game->getShotCount()), m_smallFont.get(), kYellow,
                       Vector3(0.0f, 0.0f, 0.0f));
    graphics->popMatrix();

    // Worked out once, so the title and the meter's bar flash in step.
    const Color colour = dangerColour();
    drawAt(graphics, themeImage(m_app->getTheme(), kImageDangerTitle), m_dangerTitlePosition,
           colour);
    graphics->pushMatrix();
    graphics->translate(m_meterPosition);
    drawMeter(graphics, colour);
    graphics->popMatrix();

    drawAt(graphics, themeImage(m_app->getTheme(), kImageScoreTitle), m_scoreTitlePosition, kWhite);
    graphics->pushMatrix();
    graphics->translate(m_scoreWindowPosition);
    drawAt(graphics, themeImage(m_app->getTheme(), kImageScoreWindow), Vector3(0.0f, 0.0f, 0.0f),
           kWhite);
    drawScore(graphics);
    graphics->popMatrix();
}

void GameView::drawMeter(Graphics* graphics, const Color& colour) {
    Image* meter = themeImage(m_app->getTheme(), kImageDangerMeter);
    Image* bar = themeImage(m_app->getTheme(), kImageDangerMeterBar);
    drawAt(graphics, meter, Vector3(0.0f, 0.0f, 0.0f), kWhite);
    if (bar != nullptr) {
        // With a meter 200 high and a bar 180 high, the bar's foot is at 100 + 90 = 190. At a
        // ratio of 0.5 its top is at 190 - 90 = 100.
        const float ratio = dangerRatio();
        // The bar grows upwards from where a vertically centred full bar ends.
        const Vector3 at(static_cast<float>(halfWidth(meter) - halfWidth(bar)),
                         static_cast<float>(static_cast<int>(height(meter)) / 2 +
                                            static_cast<int>(height(bar)) / 2) -
                             height(bar) * ratio,
                         0.0f);
        graphics->pushMatrix();
        graphics->translate(at);
        // The source rectangle is in fractions of the picture, so the part drawn is as high as the
        // offset above allows for and the foot stays in place.
        graphics->drawImagePart(bar, Vector3(0.0f, 0.0f, 0.0f), Rect(0.0f, 0.0f, 1.0f, ratio), 0,
                                colour);
        graphics->popMatrix();
    }
    // Drawn last, so that it lies over the edges of the bar.
    drawAt(graphics, themeImage(m_app->getTheme(), kImageDangerMeterBorder),
           Vector3(0.0f, 0.0f, 0.0f), kWhite);
}

void GameView::drawScore(Graphics* graphics) {
    const String score = number(m_game->getScore());
    const float scoreWidth = static_cast<float>(textWidth(m_largeFont.get(), score));
    const float scoreHeight = static_cast<float>(textHeight(m_largeFont.get(), score));
    graphics->pushMatrix();
    graphics->translate(m_scoreAnchor);
    // Anchored at the middle of its right edge, so a longer score grows to the left.
    graphics->drawText(score, m_largeFont.get(), kYellow,
                       Vector3(scoreWidth, scoreHeight / 2.0f, 0.0f));
    Image* cheese = themeImage(m_app->getTheme(), kImageCheeseIcon);
    if (m_game->isCheesy() && cheese != nullptr && cheese->getHeight() > 0) {
        const float s = scoreHeight / height(cheese);
        graphics->pushMatrix();
        // Moved before scaling, so the gap of 5 stays in panel units; the anchor further down is
        // in the picture's own size.
        graphics->translate(Vector3(-scoreWidth - 5.0f, 0.0f, 0.0f));
        graphics->scale(Vector3(s, s, 1.0f));
        graphics->drawImage(cheese, Vector3(width(cheese), height(cheese) / 2.0f, 0.0f), 0, kWhite);
        graphics->popMatrix();
    }
    graphics->popMatrix();

    const String hint("Press ESC to pause");
    graphics->pushMatrix();
    graphics->translate(
        Vector3(width(themeImage(m_app->getTheme(), kImageScoreWindow)) - kHintRightMargin,
                kHintCentreY, 0.0f));
    graphics->drawText(hint, m_smallFont.get(), kRed,
                       Vector3(static_cast<float>(textWidth(m_smallFont.get(), hint)),
                               static_cast<float>(textHeight(m_smallFont.get(), hint)) / 2.0f,
                               0.0f));
    graphics->popMatrix();

    Image* icon = themeImage(m_app->getTheme(), kImageCannonIcon);
    // Also rules out a null icon, which the test reports as not shown.
    if (showsCannonIcon()) {
        const float windowHeight = height(themeImage(m_app->getTheme(), kImageScoreWindow));
        graphics->pushMatrix();
        graphics->scale(Vector3(kCannonIconScale, kCannonIconScale, 1.0f));
        // The scale is already in force, so the window's height is divided by it. For a window 90
        // high and an icon 100 high this is 150 - 50 = 100, or 30 on the panel; the icon is 30
        // high there and sits centred.
        graphics->translate(Vector3(width(icon) * 0.5f,
                                    (windowHeight / kCannonIconScale) * 0.5f - height(icon) / 2.0f,
                                    0.0f));
        graphics->drawImage(icon, Vector3(0.0f, 0.0f, 0.0f), 0, kWhite);
        graphics->popMatrix();
    }
}

void GameView::drawGlobe(Graphics* graphics) {
    Image* glass = themeImage(m_app->getTheme(), kImageGlobeGlass);
    // Both globe pictures are placed by the middle of the glass, which keeps them aligned with
    // each other.
    const Vector3 glassAnchor(static_cast<float>(halfWidth(glass)),
                              glass != nullptr ? static_cast<float>(glass->getHeight() / 2) : 0.0f,
                              0.0f);
    // Without a bloop set the globe is still drawn, just empty.
    if (m_bloopSet != nullptr) {
        const BloopDesc& next = m_game->getNextPiece();
        graphics->pushMatrix();
        // The piece goes first, so that globe and glass lie over it. Its centre is 19 units above
        // theirs, and the scale brings a cell of 64 down to about 36.
        graphics->translate(Vector3(m_boardAreaWidth - 192.0f, m_boardAreaHeight - 55.0f, 0.0f));
        graphics->scale(Vector3(0.57f, 0.57f, 0.0f));
        m_bloopSet->draw(graphics, Vector3(32.0f, 32.0f, 0.0f), static_cast<int8_t>(next.kind),
                         static_cast<int32_t>(next.frame), 1.0f);
        graphics->popMatrix();
    }
    graphics->pushMatrix();
    graphics->translate(Vector3(m_boardAreaWidth - 192.0f, m_boardAreaHeight - 36.0f, 0.0f));
    if (Image* globe = themeImage(m_app->getTheme(), kImageGlobe)) {
        graphics->drawImage(globe, glassAnchor, 0, kWhite);
    }
    if (glass != nullptr) {
        graphics->drawImage(glass, glassAnchor, 0, kWhite);
    }
    graphics->popMatrix();
}
