/*
 * Paints the main menu's picture from back to front: the backdrop, the window with the peeking
 * pieces, the two column lines and the middle panel, then the high-score box, the description box,
 * the current profile and the fixed game number. setup must run before draw, because it supplies
 * the fonts and the box frame, and draw paints nothing without the fonts. The choices are read
 * from the shared GameSettings on every draw, so a changed switch shows on the next one without a
 * call to the view. Each helper moves the origin inside its own pushMatrix and popMatrix pair, so
 * the next one starts from screen coordinates again.
 */
#include "frontend/MainMenuView.h"

#include <cstdio>

#include "app/Application.h"
#include "assets/BloopSet.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "frontend/PeekBloopCollection.h"
#include "frontend/PeekBloopDispatcher.h"
#include "game/GameMath.h"
#include "game/GameMode.h"
#include "game/GameSettings.h"
#include "graphics/Graphics.h"
#include "graphics/Image.h"
#include "graphics/Rect.h"
#include "graphics/TextFit.h"
#include "records/HighScoreList.h"
#include "records/Profile.h"
#include "records/ProfileList.h"
#include "ui/CornerFrame.h"

namespace {

const Color kLightGreen(0.4f, 1, 0, 1);
// The titles above both boxes repeat these edges as plain numbers (620 and 785, 15 and 180, top
// 227), so moving a box means changing drawHighScores or drawDescription too.
const Rect kHighScoreBox(620, 227, 785, 555);
const Rect kDescriptionBox(15, 227, 180, 555);
// The current profile's avatar; its name follows 37 units to the right.
const Vector3 kProfileAt(625, 170, 0);

float widthOf(Font* font, const String& text) {
    return static_cast<float>(font->getWidth(text));
}
float heightOf(Font* font, const String& text) {
    return static_cast<float>(font->getHeight(text));
}

} // namespace

// The settings are read through this pointer without a null check, so it must be valid whenever
// draw runs.
MainMenuView::MainMenuView(GameSettings* settings) : m_settings(settings) {}

MainMenuView::~MainMenuView() {
    m_peeks = nullptr;
    m_bloopSet = nullptr;
    m_smallFont = nullptr;
    m_largeFont = nullptr;
}

// Needs a theme to be in place already. The box frame is given its four images here, whereas draw
// asks the theme for its pictures each time, so after a change of theme the frame keeps the old
// images until setup runs again.
void MainMenuView::setup(Application* app) {
    Theme* theme = app->getTheme();
    m_frame.set(theme->getImage(kImageScoreBoxCorner), theme->getImage(kImageScoreBoxTopEdge),
                theme->getImage(kImageScoreBoxSideEdge), theme->getImage(kImageScoreBoxMiddle));
    Graphics* graphics = app->getGraphics();
    m_smallFont = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 11));
    m_largeFont = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 14));
}

// Without a set, neither the peeking pieces nor the profile's avatar is drawn; the rest of the
// menu still appears.
void MainMenuView::setBloopSet(BloopSet* set) {
    m_bloopSet = set;
}

void MainMenuView::setPeekCollection(PeekBloopCollection* collection) {
    m_peeks = collection;
}

bool MainMenuView::draw(Application* app, Graphics* graphics) {
    Theme* theme = app->getTheme();
    if (theme == nullptr || !m_smallFont || !m_largeFont) {
        return false;
    }
    const float width = static_cast<float>(graphics->getLogicalWidth());
    const float height = static_cast<float>(graphics->getLogicalHeight());
    // A picture the theme lacks is skipped, here and below, and the rest is still drawn.
    if (Image* background = theme->getImage(kImageMenuBackdrop)) {
        graphics->drawImageScaled(background, Vector3(0, 0, 0), Vector3(width, height, 0), 0,
                                  kWhite);
    }
    drawPeekWindow(theme, graphics);
    if (Image* column = theme->getImage(kImageMenuColumnLine)) {
        const float w = static_cast<float>(column->getWidth());
        graphics->pushMatrix();
        // Puts the line's right edge at x = 200; the second line starts at x = 600, so the middle
        // 400 units stay free between them.
        graphics->translate(Vector3(200 - w, 0, 0));
        graphics->drawImageScaled(column, Vector3(0, 0, 0), Vector3(w, height, 0), 0, kWhite);
        graphics->popMatrix();
        graphics->pushMatrix();
        graphics->translate(Vector3(600, 0, 0));
        graphics->drawImageScaled(column, Vector3(0, 0, 0), Vector3(w, height, 0), 1, kWhite);
        graphics->popMatrix();
    }
    if (Image* backdrop = theme->getImage(kImageMenuPanel)) {
        graphics->pushMatrix();
        graphics->translate(Vector3(217, 227, 0));
        graphics->drawImage(backdrop, Vector3(0, 0, 0), 0, kWhite);
        graphics->popMatrix();
    }
    drawHighScores(theme, graphics);
    drawDescription(graphics);
    drawProfile(graphics);
    drawGameNumber(graphics);
    return false;
}

void MainMenuView::drawPeekWindow(Theme* theme, Graphics* graphics) {
    Image* window = theme->getImage(kImageSilverWindow);
    if (window == nullptr) {
        return;
    }
    const float w = static_cast<float>(window->getWidth());
    const float h = static_cast<float>(window->getHeight());
    graphics->pushMatrix();
    graphics->translate(Vector3(PeekBloopDispatcher::kWindowX, PeekBloopDispatcher::kWindowY, 0));
    graphics->drawImage(window, Vector3(0, 0, 0), 0, kWhite);

    graphics->pushMatrix();
    // The clip is set before the scaling below, so its 3-unit margin is in the window's own units.
    // It keeps pieces that are partly out of sight from showing outside the window.
    graphics->setClipRectTransformed(Rect(3, 3, w - 3, h - 3));
    // Piece positions are therefore in a larger space than the window: one at x = 100 appears 60
    // units from the window's left edge.
    graphics->scale(Vector3(0.6f, 0.6f, 1));
    if (m_peeks && m_bloopSet) {
        for (const RefPtr<PeekBloop>& peek : *m_peeks) {
            graphics->pushMatrix();
            graphics->translate(peek->getPosition());
            graphics->scale(peek->getScale());
            graphics->rotate(peek->getRotation());
            const BloopDesc desc = peek->getDesc();
            // The anchor (32, 32) lands on the piece's position, so the piece scales and turns
            // about that point and not about its corner.
            m_bloopSet->draw(graphics, Vector3(32, 32, 0), static_cast<int8_t>(desc.kind),
                             static_cast<int32_t>(desc.frame), 1.0f);
            graphics->popMatrix();
        }
    }
    // The clip has to go before the frame is drawn, as the frame follows the full w by h edge,
    // outside the clipped area. The popMatrix after it also undoes the 0.6 scale for the frame.
    graphics->clearClipRect();
    graphics->popMatrix();

    Image* corner = theme->getImage(kImageBlackCorner);
    Image* line = theme->getImage(kImageGradientLine);
    if (corner != nullptr && line != nullptr) {
        drawCornerFrame(graphics, corner, line, w, h, kWhite);
    }
    graphics->popMatrix();
}

// Centres the text on centreX with its bottom 5 units above y. An anchor is the point of the text
// that lands on the origin, so a larger anchor moves the text left and up; the black copy's anchor
// is 2 smaller, which puts it 2 units right and down as a shadow. It must come first to lie under
// the white text.
void MainMenuView::drawTitle(Graphics* graphics, const String& text, float centreX, float y) {
    Font* font = m_largeFont.get();
    const Vector3 anchor(widthOf(font, text) / 2, heightOf(font, text) + 5, 0);
    graphics->pushMatrix();
    graphics->translate(Vector3(centreX, y, 0));
    graphics->drawText(text, font, kBlack, Vector3(anchor.x - 2, anchor.y - 2, 0));
    graphics->drawText(text, font, kWhite, anchor);
    graphics->popMatrix();
}

void MainMenuView::drawHighScores(Theme* theme, Graphics* graphics) {
    m_frame.draw(graphics, kHighScoreBox);
    // With this value the box stays an empty frame, without scores or title.
    if (m_settings->getPlayers() == 1) {
        return;
    }
    HighScoreList* list = m_settings->getHighScoreList();
    if (list != nullptr) {
        const Rect inner = m_frame.getInnerRect(kHighScoreBox);
        const float iw = static_cast<float>(static_cast<int>(inner.x2 - inner.x1));
        Font* font = m_smallFont.get();
        Image* cheese = theme->getImage(kImageCheeseIcon);
        graphics->pushMatrix();
        graphics->translate(Vector3(static_cast<float>(static_cast<int>(inner.x1)),
                                    static_cast<float>(static_cast<int>(inner.y1)), 0));
        graphics->setClipRectTransformed(Rect(0, 0, inner.x2 - inner.x1, inner.y2 - inner.y1));
        Color colour = kYellow;
        // With 10 entries each is drawn with 0.1 less green than the one before, fading from
        // yellow towards red. An empty list makes no use of the step, as the loop doesn't run.
        const float step = 1.0f / static_cast<float>(list->size());
        for (const HighScoreEntry& entry : *list) {
            // The name has its line to itself; the score goes on the line below.
            graphics->drawText(fitText(font, entry.name, static_cast<int>(iw)), font, colour,
                               Vector3(0, 0, 0));
            // Moves to the right edge, one line down, so that the score can be right-aligned by
            // using its width as the anchor. The translate at the end of the loop goes back to the
            // left edge and down another line, 30 units per entry in all.
            graphics->translate(Vector3(iw, 15, 0));
            char digits[16];
            std::snprintf(digits, sizeof digits, "%u", entry.score);
            const String score(digits);
            const float sw = widthOf(font, score);
            graphics->drawText(score, font, colour, Vector3(sw, 0, 0));
            if (entry.cheesy && cheese != nullptr) {
                const int ih = cheese->getHeight();
                graphics->pushMatrix();
                // The icon's right edge ends 5 units left of the score, and the scale makes it 15
                // units high, one line, whatever the image's size.
                graphics->translate(Vector3(-5 - sw, 0, 0));
                const float factor = ih > 0 ? 15.0f / static_cast<float>(ih) : 1.0f;
                graphics->scale(Vector3(factor, factor, 1));
                const int th = font->getHeight(score);
                graphics->drawImage(cheese,
                                    Vector3(static_cast<float>(cheese->getWidth()),
                                            static_cast<float>(ih / 2 - th / 2), 0),
                                    0, kWhite);
                graphics->popMatrix();
            }
            graphics->translate(Vector3(-iw, 15, 0));
            colour.g -= step;
        }
        graphics->clearClipRect();
        graphics->popMatrix();
    }
    drawTitle(graphics, String("High Scores"), (620 + 785) / 2.0f, 227);
}

void MainMenuView::drawDescription(Graphics* graphics) {
    m_frame.draw(graphics, kDescriptionBox);
    const Rect inner = m_frame.getInnerRect(kDescriptionBox);
    Font* font = m_smallFont.get();
    graphics->pushMatrix();
    graphics->translate(Vector3(inner.x1 + (inner.x2 - inner.x1) / 2, inner.y1, 0));
    // Draws text centred on the box's middle, y units below its inner top. Nothing is clipped or
    // shortened here: the first two descriptions have 94 units each (15 to 109, 124 to 218) before
    // the next heading begins.
    const auto line = [&](const String& text, const Color& colour, float y) {
        graphics->pushMatrix();
        graphics->translate(Vector3(0, y, 0));
        graphics->drawTextCentered(text, font, colour, Vector3(0, 0, 0));
        graphics->popMatrix();
    };
    line(m_settings->getPlayersName(), kLightGreen, 0);
    line(m_settings->getPlayersDescription(), kYellow, 15);
    line(m_settings->getModeName(), kLightGreen, 109);
    line(m_settings->getModeDescription(), kYellow, 124);
    const int mode = m_settings->getMode();
    // Other modes leave the lower part of the box blank, whatever difficulty is set.
    if (mode == GameModes::kSingleGame || mode == GameModes::kArmageddon ||
        mode == GameModes::kSpider || mode == GameModes::kTournament) {
        line(m_settings->getDifficultyName(), kLightGreen, 218);
        line(m_settings->getDifficultyDescription(), kYellow, 232);
    }
    graphics->popMatrix();
    drawTitle(graphics, String("Game Description"), (15 + 180) / 2.0f, 227);

    const String version("v1.4");
    const Vector3 anchor(widthOf(font, version) / 2, heightOf(font, version) + 5, 0);
    graphics->pushMatrix();
    graphics->translate(Vector3(400, 172, 0));
    graphics->drawText(version, font, kBlack, Vector3(anchor.x - 2, anchor.y - 2, 0));
    graphics->drawText(version, font, kYellow, anchor);
    graphics->popMatrix();
}

void MainMenuView::drawProfile(Graphics* graphics) {
    Profile* profile = ProfileList::instance()->getCurrent();
    if (profile == nullptr) {
        return;
    }
    graphics->pushMatrix();
    graphics->translate(kProfileAt);
    // The avatar is a byte of the profiles file; outside the eight
    // characters there is no piece to show.
    const int avatar = profile->getAvatar();
    // The range check also makes the narrowing to int8_t below lossless.
    if (m_bloopSet && avatar >= 1 && avatar <= 8) {
        graphics->pushMatrix();
        graphics->scale(Vector3(0.5f, 0.5f, 1));
        m_bloopSet->draw(graphics, Vector3(0, 0, 0), static_cast<int8_t>(avatar), 0, 1.0f);
        graphics->popMatrix();
    }
    // The name runs from beside the avatar to the high-score box's right edge.
    const String name = fitText(m_largeFont.get(), profile->getName(),
                                static_cast<int>(kHighScoreBox.x2 - (kProfileAt.x + 37)));
    // The negative anchor moves the name right and down, so its middle is 16 units below
    // kProfileAt whatever its height: a name 14 units high starts 9 units down.
    graphics->drawText(name, m_largeFont.get(), kWhite,
                       Vector3(-37, -(16 - heightOf(m_largeFont.get(), name) / 2), 0));
    graphics->popMatrix();
}

// Shown only while a number is fixed. The origin is the screen's bottom right corner, and the
// anchor keeps the label 23 units from the right edge and 3 from the bottom, however many digits
// it has.
void MainMenuView::drawGameNumber(Graphics* graphics) {
    if (!m_settings->isSeedFixed()) {
        return;
    }
    char text[32];
    std::snprintf(text, sizeof text, "Game #%d", static_cast<int>(m_settings->getSeed()));
    const String label(text);
    Font* font = m_largeFont.get();
    graphics->pushMatrix();
    graphics->translate(Vector3(static_cast<float>(graphics->getLogicalWidth()),
                                static_cast<float>(graphics->getLogicalHeight()), 0));
    graphics->drawText(label, font, kYellow,
                       Vector3(widthOf(font, label) + 23, heightOf(font, label) + 3, 0));
    graphics->popMatrix();
}
