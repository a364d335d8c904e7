/*
 * Builds the dialog and turns its text into a seed for the main menu. A click on the button parses
 * the box's text, passes a valid number to MainMenuState::setSeed and hides the dialog. The hooks
 * afterJoin and afterLeave give the text box the focus and take it back. The button's handler
 * keeps plain pointers to the holder, the box and the screen, so all three must outlive any click.
 */
#include "frontend/GameNumberDialog.h"

#include "app/Application.h"
#include "core/Color.h"
#include "frontend/MainMenuState.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWTextBox.h"

namespace {

class SetGameNumHandler : public BWEventHandler {
public:
    SetGameNumHandler(GameNumberDialog* holder, BWTextBox* box, MainMenuState* screen)
        : m_holder(holder), m_box(box), m_screen(screen) {}
    void onClick(Application* app, int) override {
        int32_t number = 0;
        if (GameNumberDialog::parseGameNumber(m_box->getText(), number)) {
            m_screen->setSeed(number);
        }
        // Runs for text that does not parse too: the dialog closes and the seed stays as it was.
        m_holder->hide();
        // The holder is made with Redraw::kNone, so the click asks for the redraw itself.
        app->requestRedraw();
    }

private:
    GameNumberDialog* m_holder;
    BWTextBox* m_box;
    MainMenuState* m_screen;
};

} // namespace

bool GameNumberDialog::parseGameNumber(const String& text, int32_t& number) {
    const char* bytes = text.c_str();
    const uint32_t length = text.length();
    int64_t value = 0;
    for (uint32_t i = 0; i < length; ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c < '0' || c > '9') {
            // One bad character, a space or a minus sign included, rejects the whole text; number
            // is then left untouched.
            return false;
        }
        // Once past the limit the value stops growing, so no length of text overflows 64 bits,
        // while later characters are still checked. 2147483648 passes the limit with its last
        // digit and comes out as 2147483647.
        if (value <= INT32_MAX) {
            value = value * 10 + (c - '0');
        }
    }
    number = value > INT32_MAX ? INT32_MAX : static_cast<int32_t>(value);
    return true;
}

GameNumberDialog::GameNumberDialog(Application* app, MainMenuState* screen)
    : PanelHolder(app, Redraw::kNone) {
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(app->getTheme(), graphics));
    RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 14));
    RefPtr<BWLabel> prompt =
        RefPtr<BWLabel>::adopt(new BWLabel(font.get(), kBlack, String("Enter a game number:")));
    prompt->setPosition(Vector3(0, 0, 0));
    m_dialog->addControl(prompt.get());

    m_textBox = RefPtr<BWTextBox>::adopt(new BWTextBox(app->getTheme(), font.get()));
    m_textBox->setSize(300, 40);
    m_textBox->setPosition(Vector3(0, prompt->getHeight() + 5, 0));
    m_textBox->centreHorizontallyOn(*prompt);
    m_dialog->addControl(m_textBox.get());

    RefPtr<BWButton> use = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    use->setText(String("Use This Game"));
    use->setPosition(Vector3(0, m_textBox->getPosition().y + m_textBox->getHeight() + 5, 0));
    use->centreHorizontallyOn(*m_textBox);
    RefPtr<BWEventHandler> handler =
        RefPtr<BWEventHandler>::adopt(new SetGameNumHandler(this, m_textBox.get(), screen));
    use->addEventHandler(handler.get());
    m_dialog->setButton(use.get(), BWDialog::kRoleDefault);

    m_dialog->setTitle(String("Game Number"));
    setPanel(m_dialog.get());
}

GameNumberDialog::~GameNumberDialog() {
    // Done while the text box still exists, as afterLeave uses it.
    hide();
    m_textBox = nullptr;
    m_dialog = nullptr;
}

void GameNumberDialog::afterJoin() {
    m_textBox->focus(m_app);
}

void GameNumberDialog::afterLeave() {
    // The box's focus handler would go on taking every key.
    m_textBox->unfocus(m_app);
}
