/*
 * Builds the panel once from the profile and wires its button to a handler that deletes the
 * dialog. Dialog and handler point at each other without owning: whichever way the dialog ends,
 * its destructor clears the handler's pointer, so a handler that lives on has nothing left to
 * delete. The label texts are made at construction and not refreshed.
 */
#include "frontend/ProfileStatsDialog.h"

#include <string>

#include "app/Application.h"
#include "assets/Theme.h"
#include "assets/ThemeSlots.h"
#include "core/Color.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "records/Profile.h"
#include "ui/BWButton.h"
#include "ui/BWEventHandler.h"
#include "ui/BWImage.h"
#include "ui/BWLabel.h"

namespace {

// The font arrives with a reference already counted for the caller; adopt takes that one over
// without adding another.
RefPtr<Font> fontOf(Application* app, int size) {
    return RefPtr<Font>::adopt(app->getGraphics()->getFont("VeraBd.ttf", size));
}

void addLabel(BWPanel* panel, Font* font, const Color& colour, const String& text, float x,
              float y) {
    const RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(new BWLabel(font, colour, text));
    label->setPosition(Vector3(x, y, 0));
    panel->addControl(label.get());
}

String counted(const char* caption, int32_t value) {
    return String((std::string(caption) + std::to_string(value)).c_str());
}

} // namespace

// Deletes its dialog on a click. The panel, the button and this handler are
// held by the panel's and the button's own dispatch while the click runs, so
// they outlive the dialog until the dispatch returns.
class CloseStatHandler : public BWEventHandler {
public:
    explicit CloseStatHandler(ProfileStatsDialog* dialog) : m_dialog(dialog) {}
    void onClick(Application*, int) override {
        // Copied and cleared before the delete: the destructor calls forget on this same handler,
        // and a further click would then delete null, which does nothing.
        ProfileStatsDialog* const dialog = m_dialog;
        m_dialog = nullptr;
        delete dialog;
    }
    void forget() { m_dialog = nullptr; }

private:
    ProfileStatsDialog* m_dialog;
};

ProfileStatsDialog::ProfileStatsDialog(Application* app, const Profile& profile)
    : PanelHolder(app, Redraw::kNone) {
    m_panel = RefPtr<BWPanel>::adopt(new BWPanel());
    const RefPtr<BWImage> background =
        RefPtr<BWImage>::adopt(new BWImage(app->getTheme()->getImage(kImageDialogBackdrop)));
    background->setSize(600, 400);
    background->setPosition(Vector3(100, 100, 0));
    m_panel->addControl(background.get());

    const RefPtr<Font> nameFont = fontOf(app, 22);
    const RefPtr<Font> valueFont = fontOf(app, 18);
    addLabel(m_panel.get(), nameFont.get(), kYellow, profile.getName(), 200, 200);
    addLabel(m_panel.get(), valueFont.get(), kWhite,
             counted("Games Played: ", profile.getGamesPlayed()), 200, 230);
    addLabel(m_panel.get(), valueFont.get(), kWhite, counted("Games Won: ", profile.getGamesWon()),
             200, 260);
    addLabel(m_panel.get(), valueFont.get(), kWhite, winPercentageText(profile.getWinRatio()), 200,
             290);

    const RefPtr<Font> buttonFont = fontOf(app, 14);
    const RefPtr<BWButton> close =
        RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), buttonFont.get()));
    close->setText("Close");
    const RefPtr<CloseStatHandler> closer =
        RefPtr<CloseStatHandler>::adopt(new CloseStatHandler(this));
    // A plain pointer; the button's reference, held through m_panel, keeps the handler there until
    // the destructor has used it.
    m_closer = closer.get();
    close->addEventHandler(closer.get());
    close->setPosition(Vector3(400, 400, 0));
    m_panel->addControl(close.get());
    setPanel(m_panel.get());
}

ProfileStatsDialog::~ProfileStatsDialog() {
    // Members are released only after this body, so m_panel still holds the button and m_closer
    // can be used below.
    hide();
    // The button (and its handler) may outlive this dialog inside a click.
    m_closer->forget();
}

String ProfileStatsDialog::winPercentageText(float winRatio) {
    // The cast truncates and does not round: 2 wins in 3 games come to 66.67 and show as 66%.
    const int32_t percent = static_cast<int32_t>(winRatio * 100.0f);
    return counted("Win Percentage: ", percent) + "%";
}
