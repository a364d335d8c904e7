#pragma once
// The bonus tally's panel (kImageBonusPanel), drawn in logical units centred
// on the screen, with each value of the tally in yellow once it is shown.
// Holds the tally by reference while it is up; the game's effects add it to
// the draw list when the tally starts and take it off when it ends.

#include "app/DrawHandler.h"
#include "core/RefPtr.h"
#include "graphics/Font.h"

class BonusTally;

class BonusTallyView : public DrawHandler {
public:
    // graphics may be null (no font then: only the panel is drawn).
    BonusTallyView(Graphics* graphics, BonusTally* tally);
    ~BonusTallyView() override;

    bool draw(Application* app, Graphics* graphics) override;
    BonusTally* getTally() const;

private:
    RefPtr<BonusTally> m_tally;
    RefPtr<Font> m_font;
};
