/*
 * Builds the dialog that asks for a puzzle's rows and columns and passes the answer to a
 * NewPuzzleHandler. Each spinner change is copied into the dialog object at once, so the chosen
 * size is already there when Ok is clicked. Ok and Cancel only call the handler, passing this
 * dialog along; creating the board or closing the dialog is not done in the click code here. The
 * event handlers point back to the dialog without owning it, so the destructor detaches them.
 */
#include "editor/PuzzleSizeDialog.h"

#include "app/Application.h"
#include "core/Color.h"
#include "core/Vector3.h"
#include "editor/NewPuzzleHandler.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWSpinner.h"
#include "ui/ProgramTrace.h"

namespace {

// Limits given to the spinners. The change handlers pass values on without checking them again, so
// a different range is set here.
constexpr int32_t kMinRows = 5;
constexpr int32_t kMaxRows = 20;
constexpr int32_t kMinColumns = 3;
constexpr int32_t kMaxColumns = 20;
constexpr float kButtonGap = 3.0f;

// Copies the row spinner's value into the dialog on each change. Both pointers are plain: the
// spinner holds this handler, and a counted pointer back would form a cycle that is never freed.
class RowSpinnerHandler : public BWEventHandler {
public:
    RowSpinnerHandler(PuzzleSizeDialog* dialog, BWSpinner* spinner)
        : m_dialog(dialog), m_spinner(spinner) {}
    void onChange() override { m_dialog->setRows(m_spinner->getValue()); }

private:
    PuzzleSizeDialog* m_dialog;
    BWSpinner* m_spinner;
};

class ColumnSpinnerHandler : public BWEventHandler {
public:
    ColumnSpinnerHandler(PuzzleSizeDialog* dialog, BWSpinner* spinner)
        : m_dialog(dialog), m_spinner(spinner) {}
    void onChange() override { m_dialog->setColumns(m_spinner->getValue()); }

private:
    PuzzleSizeDialog* m_dialog;
    BWSpinner* m_spinner;
};

// Reports Ok to whichever handler is set at the time of the click; with none set, the click does
// nothing.
class OkButtonHandler : public BWEventHandler {
public:
    explicit OkButtonHandler(PuzzleSizeDialog* dialog) : m_dialog(dialog) {}
    void onClick(Application*, int) override {
        // Held for the call: the handler may replace itself.
        const RefPtr<NewPuzzleHandler> handler(m_dialog->getHandler());
        if (handler) {
            handler->newPuzzle(m_dialog);
        }
    }

private:
    PuzzleSizeDialog* m_dialog;
};

class CancelButtonHandler : public BWEventHandler {
public:
    explicit CancelButtonHandler(PuzzleSizeDialog* dialog) : m_dialog(dialog) {}
    void onClick(Application*, int) override {
        // Held for the same reason as in the Ok handler: cancelled() may replace the dialog's
        // handler while it is still running.
        const RefPtr<NewPuzzleHandler> handler(m_dialog->getHandler());
        if (handler) {
            handler->cancelled(m_dialog);
        }
    }

private:
    PuzzleSizeDialog* m_dialog;
};

// Hands a newly created handler over to the control. The control takes its own reference and
// release() drops the creator's, so the handler lives as long as the control keeps it. The caller
// must not use the pointer afterwards.
void attach(BWControl* control, BWEventHandler* handler) {
    control->addEventHandler(handler);
    handler->release();
}

RefPtr<BWLabel> label(Font* font, const char* text, float x, float y) {
    const RefPtr<BWLabel> made = RefPtr<BWLabel>::adopt(new BWLabel(font, kBlack, String(text)));
    made->setPosition(Vector3(x, y, 0));
    return made;
}

} // namespace

PuzzleSizeDialog::PuzzleSizeDialog(Application* app) : PanelHolder(app) {
    Graphics* graphics = app->getGraphics();
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(app->getTheme(), graphics));
    const RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 12));

    // The label's local reference ends with this statement; the one the dialog takes keeps it
    // alive.
    m_dialog->addControl(label(font.get(), "Rows:", 10, 15).get());
    m_dialog->addControl(label(font.get(), "Columns:", 0, 50).get());

    // The spinner starts from m_rows, so the number shown and the stored one agree before any
    // change event.
    m_rowSpinner = RefPtr<BWSpinner>::adopt(
        new BWSpinner(app->getTheme(), graphics, m_rows, kMinRows, kMaxRows));
    m_rowSpinner->setPosition(Vector3(80, 3, 0));
    attach(m_rowSpinner.get(), new RowSpinnerHandler(this, m_rowSpinner.get()));
    m_columnSpinner = RefPtr<BWSpinner>::adopt(
        new BWSpinner(app->getTheme(), graphics, m_columns, kMinColumns, kMaxColumns));
    m_columnSpinner->setPosition(Vector3(80, 38, 0));
    attach(m_columnSpinner.get(), new ColumnSpinnerHandler(this, m_columnSpinner.get()));
    m_dialog->addControl(m_rowSpinner.get());
    m_dialog->addControl(m_columnSpinner.get());

    m_okButton = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    m_okButton->setText(String("Ok"));
    m_okButton->setPosition(Vector3(60, 80, 0));
    attach(m_okButton.get(), new OkButtonHandler(this));
    m_cancelButton = RefPtr<BWButton>::adopt(new BWButton(app->getTheme(), font.get()));
    m_cancelButton->setText(String("Cancel"));
    // Placed by width: a Cancel button 70 units wide starts at 60 + 3 + 70 = 133.
    m_cancelButton->setPosition(Vector3(60 + kButtonGap + m_cancelButton->getWidth(), 80, 0));
    attach(m_cancelButton.get(), new CancelButtonHandler(this));
    // Plain controls, not the dialog's Return and Escape buttons.
    m_dialog->addControl(m_okButton.get());
    m_dialog->addControl(m_cancelButton.get());

    m_dialog->setTitle(String("Puzzle Size"));
    setPanel(m_dialog.get());
}

PuzzleSizeDialog::~PuzzleSizeDialog() {
    // Hidden first, while the controls and their handlers are still complete.
    hide();
    m_handler = nullptr;
    // The spinners' and buttons' handlers point back here.
    for (BWControl* control :
         {static_cast<BWControl*>(m_rowSpinner.get()),
          static_cast<BWControl*>(m_columnSpinner.get()), static_cast<BWControl*>(m_okButton.get()),
          static_cast<BWControl*>(m_cancelButton.get())}) {
        // Another holder of a reference can keep a control alive after this object is gone;
        // without its handlers it can no longer call into the destroyed dialog.
        control->clearEventHandlers();
    }
}

void PuzzleSizeDialog::traceShown() {
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_okButton.get());
    ProgramTrace::writeButton(m_app->getGraphics(), m_dialog.get(), m_cancelButton.get());
}

// The buttons look the handler up at each click, so it can be set or exchanged after construction.
// Null leaves both buttons without effect.
void PuzzleSizeDialog::setHandler(NewPuzzleHandler* handler) {
    m_handler = handler;
}
