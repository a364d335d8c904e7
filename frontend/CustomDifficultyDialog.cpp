/*
 * Builds the dialog and ties each spinner to one of the holder's integer fields, so that a step
 * changes the value directly and there is nothing to collect at the end. The rows spinner also
 * governs the upper limit of the starting rows. build() makes the spinners first, then places them
 * in a column with labels to the left, and at last hands the lot to the dialog.
 */
#include "frontend/CustomDifficultyDialog.h"

#include "app/Application.h"
#include "graphics/Font.h"
#include "graphics/Graphics.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/BWEventHandler.h"
#include "ui/BWLabel.h"
#include "ui/BWSpinner.h"
#include "ui/IntSpinner.h"

namespace {

class OkButtonHandler : public BWEventHandler {
public:
    explicit OkButtonHandler(CustomDifficultyDialog* holder) : m_holder(holder) {}
    void onClick(Application*, int) override { m_holder->hide(); }

private:
    CustomDifficultyDialog* m_holder;
};

RefPtr<BWSpinner> makeSpinner(Theme* theme, Graphics* graphics, int value, int minimum,
                              int maximum) {
    return RefPtr<BWSpinner>::adopt(new BWSpinner(theme, graphics, value, minimum, maximum));
}

// Takes over a newly made handler: the spinner takes its own reference and the creator's is
// released here. Callers must pass a fresh object and not release it again.
void bind(BWSpinner* spinner, BWEventHandler* handler) {
    spinner->addEventHandler(handler);
    handler->release();
}

} // namespace

CustomDifficultyDialog::CustomDifficultyDialog(Application* app) : PanelHolder(app) {
    // build() creates m_dialog, so it has to run before the panel is set.
    build(app->getTheme(), app->getGraphics());
    setPanel(m_dialog.get());
}

CustomDifficultyDialog::~CustomDifficultyDialog() {
    // The panel comes off the screen before the last reference held here is dropped.
    hide();
    m_dialog = nullptr;
}

void CustomDifficultyDialog::build(Theme* theme, Graphics* graphics) {
    m_dialog = RefPtr<BWDialog>::adopt(new BWDialog(theme, graphics));
    // Made before the rows spinner, whose handler needs it. The limit of 29 is one below the
    // largest number of rows, 30.
    RefPtr<BWSpinner> starting = makeSpinner(theme, graphics, m_startingRows, 1, 29);
    // The handler writes through the address of a field of this object, so the spinners must not
    // be used after the holder is gone.
    bind(starting.get(), new IntSpinner(starting.get(), &m_startingRows));
    RefPtr<BWSpinner> rows = makeSpinner(theme, graphics, m_rows, 5, 30);
    // The -1 is the distance kept from the rows: 14 rows allow at most 13 starting rows, and the
    // minimum of 5 rows allows 4.
    bind(rows.get(), new UpperBoundIntSpinner(rows.get(), &m_rows, starting.get(), -1));
    RefPtr<BWSpinner> columns = makeSpinner(theme, graphics, m_columns, 3, 17);
    bind(columns.get(), new IntSpinner(columns.get(), &m_columns));
    RefPtr<BWSpinner> skulls = makeSpinner(theme, graphics, m_skulls, 0, 50);
    bind(skulls.get(), new IntSpinner(skulls.get(), &m_skulls));
    RefPtr<BWSpinner> danger = makeSpinner(theme, graphics, m_dangerSteps, 1, 25);
    bind(danger.get(), new IntSpinner(danger.get(), &m_dangerSteps));
    // Play keeps the starting rows below the rows: the spinner says so from
    // the start, not only once rows have changed. Its width stays that of 29.
    starting->setRange(starting->getMinimum(), m_rows - 1);

    RefPtr<Font> font = RefPtr<Font>::adopt(graphics->getFont(String("VeraBd.ttf"), 14));
    const Color black(0, 0, 0, 1);
    // The order on screen, which differs from the order of creation. It must match the texts below
    // index by index, or the labels name the wrong spinner.
    BWSpinner* order[5] = {rows.get(), columns.get(), starting.get(), skulls.get(), danger.get()};
    const char* texts[5] = {"Rows", "Columns", "Starting Bloop Rows", "Skulls", "Danger Steps"};

    rows->setPosition(Vector3(0, 0, 0));
    for (int i = 1; i < 5; ++i) {
        const BWSpinner* above = order[i - 1];
        // Each spinner starts 5 units below the one above, so they must be placed from top to
        // bottom: with heights of 30 the tops are 0, 35 and 70.
        order[i]->setPosition(
            Vector3(above->getPosition().x, above->getPosition().y + above->getHeight() + 5, 0));
    }
    RefPtr<BWLabel> labels[5];
    for (int i = 0; i < 5; ++i) {
        labels[i] = RefPtr<BWLabel>::adopt(new BWLabel(font.get(), black, String(texts[i])));
        // A label ends 10 units left of its spinner and is centred on its height. For a spinner at
        // 0, 0 with height 30, a label of 80 by 16 goes to x = -90 and y = 15 - 8 = 7.
        const Vector3& at = order[i]->getPosition();
        labels[i]->setPosition(
            Vector3(at.x - 10 - labels[i]->getWidth(),
                    at.y + order[i]->getHeight() / 2 - labels[i]->getHeight() / 2, 0));
    }
    RefPtr<BWButton> ok = RefPtr<BWButton>::adopt(new BWButton(theme, font.get()));
    ok->setText(String("Ok"));
    ok->setPosition(Vector3(0, danger->getPosition().y + danger->getHeight() + 5, 0));
    RefPtr<BWEventHandler> okHandler = RefPtr<BWEventHandler>::adopt(new OkButtonHandler(this));
    ok->addEventHandler(okHandler.get());

    // The dialog's hold on the controls is what keeps them alive once the local references end,
    // and with them the plain spinner pointers stored below.
    for (BWSpinner* spinner : order) {
        m_dialog->addControl(spinner);
    }
    for (const RefPtr<BWLabel>& label : labels) {
        m_dialog->addControl(label.get());
    }
    m_dialog->addControl(ok.get());
    m_dialog->setTitle(String("Custom Difficulty Setup"));

    m_rowsSpinner = rows.get();
    m_columnsSpinner = columns.get();
    m_startingRowsSpinner = starting.get();
}
