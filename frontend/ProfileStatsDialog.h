#pragma once
// A small panel with one profile's name, games played, games won and win
// percentage, and a "Close" button that hides and destroys it. The values are
// those of the profile when the panel is built. The panel is not modal: what
// hits none of its controls goes on to the handlers behind it.
//
// Whoever builds one hands it over to its own "Close" button, whose click
// deletes it; deleting it before that is allowed too. The application and the
// profile are not owned. Logical 800 x 600 units.

#include <cstdint>

#include "core/RefPtr.h"
#include "core/String.h"
#include "ui/BWPanel.h"
#include "ui/PanelHolder.h"

class Application;
class CloseStatHandler;
class Profile;

class ProfileStatsDialog : public PanelHolder {
public:
    // Neither show nor hide asks for a redraw.
    ProfileStatsDialog(Application* app, const Profile& profile);
    ~ProfileStatsDialog() override;

    BWPanel* getPanel() const { return m_panel.get(); }

    // "Win Percentage: " and the ratio times 100, truncated, then "%".
    static String winPercentageText(float winRatio);

private:
    RefPtr<BWPanel> m_panel;
    // The close button's handler, told when the dialog goes another way.
    CloseStatHandler* m_closer = nullptr;
};
