/*
 * Builds the name-entry dialog and carries its outcome to whoever asked for it. A button click
 * looks up the dialog's current entry handler and passes it a name or a cancel; with no handler
 * set, the click does nothing. HighScoreHandler stores a given name and then lets the game screen
 * go on. The quit path goes round the buttons: it takes the handler off the dialog, stores a name
 * and leaves the panel and the screen as they are.
 */
#include "gameview/HighScoreEntryDialog.h"

#include "app/Application.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "gameview/PlayCommands.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "records/HighScoreList.h"
#include "records/HighScoreTable.h"
#include "records/NameLength.h"
#include "settings/Preferences.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWTextBox.h"
#include "ui/ProgramTrace.h"

namespace {

constexpr int kFontSize = 14;
constexpr float kGap = 10.0f;
constexpr float kBoxWidth = 200.0f;
constexpr float kButtonGap = 5.0f;

// "Ok": the name in the box, or a cancel when the box is empty.
class HighScoreOkHandler : public BWEventHandler {
public:
    HighScoreOkHandler(HighScoreEntryDialog* dialog, BWTextBox* textBox)
        : m_dialog(dialog), m_textBox(textBox) {}
    void onClick(Application*, int) override {
        // The outcome may take the screen, and with it the dialog, away.
        const RefPtr<HighScoreEntryDialog> dialog(m_dialog);
        // A reference of its own keeps the handler alive through its call, even if the dialog's
        // reference is cleared or replaced meanwhile.
        const RefPtr<HighScoreEntryHandler> handler(dialog->getEntryHandler());
        if (!handler) {
            return;
        }
        const String name = m_textBox->getText();
        // Only the length is tested here, so a name of one space that the box returns goes to ok,
        // not to cancel.
        if (name.length() > 0) {
            handler->ok(dialog.get(), name);
        } else {
            handler->cancel(dialog.get());
        }
    }

private:
    // Plain pointers: the dialog holds the button this handler is added to, so a counted reference
    // back would form a cycle and keep the dialog alive.
    HighScoreEntryDialog* m_dialog;
    BWTextBox* m_textBox;
};

class HighScoreCancelHandler : public BWEventHandler {
public:
    explicit HighScoreCancelHandler(HighScoreEntryDialog* dialog) : m_dialog(dialog) {}
    void onClick(Application*, int) override {
        const RefPtr<HighScoreEntryDialog> dialog(m_dialog);
        const RefPtr<HighScoreEntryHandler> handler(dialog->getEntryHandler());
        if (handler) {
            handler->cancel(dialog.get());
        }
    }

private:
    HighScoreEntryDialog* m_dialog;
};

} // namespace

// Lays everything out around the midline of the first label. With that label at x 0 and 180 wide
// and the second 120 wide, the second starts at 90 - 60 = 30 and the box at 30 + 60 - 100 = -10.
// The box's centre is then 90 again, so Ok starts at 95 and a 60 wide Cancel at 25, ending 10
// short of Ok.
HighScoreEntryDialog::HighScoreEntryDialog(Application* app) : PanelHolder(app) {
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(app->getTheme(), graphics));
    const RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont("VeraBd.ttf", kFontSize));
    const Color black(0.0f, 0.0f, 0.0f, 1.0f);

    const RefPtr<BWLabel> first =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), black, "You got a high score!"));
    m_dialog->addControl(first.get());
    const RefPtr<BWLabel> second =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), black, "Enter your name:"));
    second->setPosition(
        Vector3(first->getWidth() / 2 - second->getWidth() / 2, first->getHeight() + kGap, 0.0f));
    m_dialog->addControl(second.get());

    m_textBox = RefPtr<BWTextBox>::adopt(new BWTextBox(app->getTheme(), font.get()));
    m_textBox->setSize(kBoxWidth, 0.0f);
    m_textBox->setMaxLength(kMaxNameLength);
    const Vector3& below = second->getPosition();
    m_textBox->setPosition(Vector3(below.x + second->getWidth() / 2 - kBoxWidth / 2,
                                   below.y + second->getHeight() + kGap, 0.0f));
    m_dialog->addControl(m_textBox.get());

    const float centre = m_textBox->getPosition().x + m_textBox->getWidth() / 2;
    const float buttonY = m_textBox->getPosition().y + m_textBox->getHeight() + kGap;
    m_okButton = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    m_okButton->setText("Ok");
    m_okButton->setPosition(Vector3(centre + kButtonGap, buttonY, 0.0f));
    const RefPtr<BWEventHandler> okHandler =
        RefPtr<BWEventHandler>::adopt(new HighScoreOkHandler(this, m_textBox.get()));
    m_okButton->addEventHandler(okHandler.get());
    m_dialog->setButton(m_okButton.get(), BWDialog::kRoleDefault);

    m_cancelButton = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    m_cancelButton->setText("Cancel");
    m_cancelButton->setPosition(
        Vector3(centre - m_cancelButton->getWidth() - kButtonGap, buttonY, 0.0f));
    const RefPtr<BWEventHandler> cancelHandler =
        RefPtr<BWEventHandler>::adopt(new HighScoreCancelHandler(this));
    m_cancelButton->addEventHandler(cancelHandler.get());
    m_dialog->setButton(m_cancelButton.get(), BWDialog::kRoleCancel);

    m_dialog->setTitle("High Score");
    setPanel(m_dialog.get());
}

// Hiding comes first, while the box still exists and the call still reaches this class's
// afterLeave; from the base destructor it no longer would. The box is released last because the Ok
// handler points to it without holding it.
HighScoreEntryDialog::~HighScoreEntryDialog() {
    hide();
    m_entryHandler = RefPtr<HighScoreEntryHandler>();
    m_cancelButton = RefPtr<BWButton>();
    m_okButton = RefPtr<BWButton>();
    m_dialog = RefPtr<BWDialog>();
    m_textBox = RefPtr<BWTextBox>();
}

// Captures are counted by the application, so the count given back here must be matched by exactly
// one taken in afterLeave.
void HighScoreEntryDialog::afterJoin() {
    m_app->captureMouse(false);
    m_textBox->focus(m_app);
}

void HighScoreEntryDialog::afterLeave() {
    // The box's focus handler would go on taking every key.
    m_textBox->unfocus(m_app);
    m_app->captureMouse(true);
}

void HighScoreEntryDialog::traceShown() {
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_okButton.get());
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_cancelButton.get());
}

void HighScoreEntryDialog::offer(const String& name) {
    m_textBox->setText(name);
    // Read back from the box, which may have shortened the name, so that the fallback at a quit is
    // also a name the box accepts.
    m_offered = m_textBox->getText();
}

void HighScoreEntryDialog::enterAtQuit() {
    const RefPtr<HighScoreEntryHandler> handler = m_entryHandler;
    if (!handler) {
        return;
    }
    // Answered once: a button or a second quit finds no handler.
    m_entryHandler = RefPtr<HighScoreEntryHandler>();
    String name = m_textBox->getText();
    // An empty box is no cancel here, unlike a click on Ok. With "Bob" offered and the box
    // emptied, "Bob" is stored; with nothing offered either, the name a fresh HighScoreEntry
    // carries.
    if (name.empty()) {
        name = m_offered.empty() ? HighScoreEntry().name : m_offered;
    }
    handler->enterAtQuit(this, name);
}

void HighScoreHandler::store(const String& name) {
    if (m_list != nullptr) {
        // The score must not be negative: the cast would turn -1 into 4294967295.
        m_list->insert(name, static_cast<uint32_t>(m_score), m_cheesy != 0, m_won != 0);
    }
    if (m_table != nullptr) {
        m_table->setCurrentName(name);
    }
    if (Preferences* prefs = m_app->getPreferences()) {
        prefs->setHighScoreName(name);
    }
}

// The order matters: the name is stored before afterHighScore, which may save the records or leave
// the screen. The dialog is dropped last, and the clicked button's handler still holds references
// to it and to this object until the call returns.
void HighScoreHandler::ok(HighScoreEntryDialog* dialog, const String& name) {
    dialog->hide();
    store(name);
    m_state->afterHighScore();
    m_state->dropEntryDialog(dialog);
}

void HighScoreHandler::enterAtQuit(HighScoreEntryDialog*, const String& name) {
    store(name);
}

// Stores nothing, so the list, the current name and the preferences stay as they were, yet the
// screen goes on just as after ok.
void HighScoreHandler::cancel(HighScoreEntryDialog* dialog) {
    dialog->hide();
    m_state->afterHighScore();
    m_state->dropEntryDialog(dialog);
}
