/*
 * Builds the dialog that sets the size of a tournament and starts it. The constructor makes the
 * labels, spinners and buttons, ties each spinner to an int member of the holder through a binding
 * handler, and hands the finished dialog to the base class. Clicks come back through two small
 * handlers, which hide the holder or call the menu's launch. These handlers keep raw pointers, so
 * the holder and the menu must outlive any click that can still reach them.
 */
#include "frontend/TournamentSetupDialog.h"

#include "app/Application.h"
#include "frontend/MainMenuState.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWSpinner.h"
#include "ui/IntSpinner.h"
#include "ui/ProgramTrace.h"

namespace {

// Launches a tournament: the last handler of "Play", after the dialog has
// closed. The launch may leave the menu, which deletes the dialog.
class OkHandler : public BWEventHandler {
public:
    explicit OkHandler(MainMenuState* owner) : m_owner(owner) {}
    void onClick(Application*, int) override { m_owner->launch(false); }

private:
    MainMenuState* m_owner;
};

// Hides the holder without touching the chosen numbers. One instance is added to both buttons, so
// closing works the same from either.
class CloseDialogHandler : public BWEventHandler {
public:
    explicit CloseDialogHandler(TournamentSetupDialog* holder) : m_holder(holder) {}
    void onClick(Application*, int) override { m_holder->hide(); }

private:
    TournamentSetupDialog* m_holder;
};

void addHandler(BWControl* control, BWEventHandler* handler) {
    control->addEventHandler(handler);
}

} // namespace

TournamentSetupDialog::TournamentSetupDialog(Application* app, MainMenuState* owner)
    : PanelHolder(app) {
    Theme* theme = app->getTheme();
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(theme, graphics));
    const RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", 14));
    const Color black(0, 0, 0, 1);
    const RefPtr<BWLabel> playersLabel =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), black, "Players"));
    const RefPtr<BWLabel> roundsLabel =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), black, "Rounds"));

    // The spinner opens at the member's current value, so the header's defaults have to lie within
    // the limits given here: 2 within 2 to 8, and 3 within 1 to 4 for the rounds.
    const RefPtr<BWSpinner> players =
        RefPtr<BWSpinner>::adopt(new BWSpinner(theme, graphics, m_players, 2, 8));
    // The binding gets the address of m_players, so the holder must exist for as long as the
    // spinner can report a change.
    const RefPtr<BWEventHandler> playersBinding =
        RefPtr<BWEventHandler>::adopt(new IntSpinner(players.get(), &m_players));
    players->addEventHandler(playersBinding.get());
    const RefPtr<BWSpinner> rounds =
        RefPtr<BWSpinner>::adopt(new BWSpinner(theme, graphics, m_rounds, 1, 4));
    const RefPtr<BWEventHandler> roundsBinding =
        RefPtr<BWEventHandler>::adopt(new IntSpinner(rounds.get(), &m_rounds));
    rounds->addEventHandler(roundsBinding.get());

    players->setPosition(Vector3(0, 0, 0));
    rounds->setPosition(Vector3(0, players->getHeight() + 5, 0));
    // Puts a label's right edge 10 units left of its spinner and centres it on the spinner's
    // height. For a spinner 30 high at y 35 and a label 20 high, y is 35 + 15 - 10 = 40. The
    // spinner must already have its position.
    const auto besideSpinner = [](BWLabel* label, const BWSpinner* spinner) {
        const Vector3& at = spinner->getPosition();
        label->setPosition(Vector3(at.x - 10 - label->getWidth(),
                                   at.y + spinner->getHeight() * 0.5f - label->getHeight() * 0.5f,
                                   0));
    };
    besideSpinner(playersLabel.get(), players.get());
    besideSpinner(roundsLabel.get(), rounds.get());

    const float buttonTop = rounds->getPosition().y + rounds->getHeight() + 5;
    const RefPtr<BWButton> play = RefPtr<BWButton>::adopt(new BWButton(theme, font.get()));
    play->setText("Play");
    play->setPosition(Vector3(0, buttonTop, 0));
    const RefPtr<BWButton> cancel = RefPtr<BWButton>::adopt(new BWButton(theme, font.get()));
    cancel->setText("Cancel");
    // Cancel ends 5 units left of Play, which starts at x 0: with a width of 80 it begins at -85.
    cancel->setPosition(Vector3(-5 - cancel->getWidth(), buttonTop, 0));

    // The dialog closes before the launch: a switch that needs no loading
    // leaves the menu, and with it this holder, inside the launch.
    const RefPtr<BWEventHandler> close =
        RefPtr<BWEventHandler>::adopt(new CloseDialogHandler(this));
    const RefPtr<BWEventHandler> ok = RefPtr<BWEventHandler>::adopt(new OkHandler(owner));
    // Close has to be added before ok. In the other order the launch could delete this holder
    // first, and close would then call hide on a dead object.
    addHandler(play.get(), close.get());
    addHandler(play.get(), ok.get());
    addHandler(cancel.get(), close.get());

    m_dialog->addControl(playersLabel.get());
    m_dialog->addControl(roundsLabel.get());
    m_dialog->addControl(players.get());
    m_dialog->addControl(rounds.get());
    m_dialog->addControl(play.get());
    m_dialog->addControl(cancel.get());
    m_dialog->setTitle("Tournament Setup");

    // The local references end with the constructor. These plain pointers stay valid only because
    // the controls were added to the dialog above.
    m_playersSpinner = players.get();
    m_roundsSpinner = rounds.get();
    m_playButton = play.get();
    m_cancelButton = cancel.get();
    setPanel(m_dialog.get());
}

TournamentSetupDialog::~TournamentSetupDialog() {
    // Hiding comes first, while m_dialog still holds the panel that was given to the base class.
    hide();
    m_dialog = RefPtr<BWDialog>();
}

void TournamentSetupDialog::traceShown() {
    // Scripts wait on these and click where they say.
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_playButton);
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_cancelButton);
}
