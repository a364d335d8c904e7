#pragma once
// Everything of the main menu that is not a control: the background, the
// peek window with its peeking pieces, the column lines, the backdrop of the
// controls, the high scores of the chosen kind of game, the description of
// the choice, the current profile, the version and a fixed game number. It
// only reads: the main menu's settings (not owned), the high-score table and
// the current profile. Holds its fonts, the piece set and the peeks.

#include "app/DrawHandler.h"
#include "core/RefPtr.h"
#include "graphics/Font.h"
#include "ui/NineSliceFrame.h"

class Application;
class BloopSet;
class GameSettings;
class Graphics;
class PeekBloopCollection;
class Theme;

class MainMenuView : public DrawHandler {
public:
    explicit MainMenuView(GameSettings* settings);
    ~MainMenuView() override;

    // Frame pictures and fonts, on every visit of the menu.
    void setup(Application* app);
    void setBloopSet(BloopSet* set);
    void setPeekCollection(PeekBloopCollection* collection);

    bool draw(Application* app, Graphics* graphics) override;

private:
    void drawPeekWindow(Theme* theme, Graphics* graphics);
    void drawHighScores(Theme* theme, Graphics* graphics);
    void drawDescription(Graphics* graphics);
    void drawProfile(Graphics* graphics);
    void drawGameNumber(Graphics* graphics);
    // The black shadow 2 units right and below, then white.
    void drawTitle(Graphics* graphics, const String& text, float centreX, float y);

    GameSettings* m_settings;
    RefPtr<Font> m_smallFont;
    RefPtr<Font> m_largeFont;
    RefPtr<BloopSet> m_bloopSet;
    RefPtr<PeekBloopCollection> m_peeks;
    NineSliceFrame m_frame;
};
