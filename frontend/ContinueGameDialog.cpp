/*
 * Lays out the question with its two buttons and turns a click into a game launch. Both buttons
 * use the same handler class and differ only in the flag it was made with. A click first hides the
 * panel and then calls the menu's launch(), in that order because the launch may destroy this
 * object.
 */
#include "frontend/ContinueGameDialog.h"

#include "app/Application.h"
#include "core/Color.h"
#include "frontend/MainMenuState.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/ProgramTrace.h"

namespace {

class ContinueGameHandler : public BWEventHandler {
public:
    ContinueGameHandler(ContinueGameDialog* holder, MainMenuState* screen, bool continueGame)
        : m_holder(holder), m_screen(screen), m_continue(continueGame ? 1 : 0) {}
    void onClick(Application*, int) override {
        // launch() may leave the menu, which deletes the holder: touch
        // nothing of it afterwards.
        MainMenuState* screen = m_screen;
        // Copied to a local like the screen: the handler hangs on a button of this dialog and may
        // go with it.
        const bool continueGame = m_continue != 0;
        m_holder->hide();
        screen->launch(continueGame);
    }

private:
    // A plain pointer, as the holder owns the dialog and, through its buttons, this handler.
    ContinueGameDialog* m_holder;
    MainMenuState* m_screen;
    uint8_t m_continue;
};

} // namespace

ContinueGameDialog::ContinueGameDialog(Application* app, MainMenuState* screen) : PanelHolder(app) {
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(app->getTheme(), graphics));
    RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 14));
    RefPtr<BWLabel> label = RefPtr<BWLabel>::adopt(
        new BWLabel(font.get(), kBlack, String("Would you like to continue your last game?")));
    m_dialog->addControl(label.get());
    // The label's size drives the layout: both buttons are centred under it. A label 300 wide and
    // a button 120 wide give x = 150 - 60 = 90.
    const float lw = label->getWidth();
    const float lh = label->getHeight();

    RefPtr<BWButton> fresh = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    // The text is set before the sizes are read, so that the button is centred as it will be
    // shown.
    fresh->setText(String("Start New Game"));
    const float b1h = fresh->getHeight();
    fresh->setPosition(Vector3(lw / 2 - fresh->getWidth() / 2, lh + 5, 0));
    RefPtr<BWEventHandler> freshHandler =
        RefPtr<BWEventHandler>::adopt(new ContinueGameHandler(this, screen, false));
    fresh->addEventHandler(freshHandler.get());
    m_dialog->addControl(fresh.get());

    RefPtr<BWButton> resume = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    RefPtr<BWEventHandler> resumeHandler =
        RefPtr<BWEventHandler>::adopt(new ContinueGameHandler(this, screen, true));
    resume->addEventHandler(resumeHandler.get());
    resume->setText(String("Continue Game"));
    // Leaves 5 units between the buttons: with a label 20 high and a first button 30 high, that
    // one spans 25 to 55 and this one starts at 60.
    resume->setPosition(Vector3(lw / 2 - resume->getWidth() / 2, lh + b1h + 10, 0));
    m_dialog->addControl(resume.get());

    m_dialog->setTitle(String("Saved Game Available"));
    m_freshButton = fresh;
    m_continueButton = resume;
    setPanel(m_dialog.get());
}

ContinueGameDialog::~ContinueGameDialog() {
    // Hidden while the dialog still exists, and only then released. After a click this is a second
    // hide(), so hiding twice must do no harm.
    hide();
    m_freshButton = nullptr;
    m_continueButton = nullptr;
    m_dialog = nullptr;
}

void ContinueGameDialog::traceShown() {
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_freshButton.get());
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_continueButton.get());
}
