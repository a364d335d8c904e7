#pragma once
// The five board values of the Custom difficulty (rows, columns, starting
// rows, skulls, danger steps) and the modal dialog with a spinner for each.
// The values change with every spinner step, so they are in force while the
// dialog is open; "Ok" only closes it. Every launch copies them, whatever the
// difficulty. The main menu makes a new one, with the defaults, on every
// visit. This holder owns its dialog panel, not the screen.

#include <cstdint>

#include "core/RefPtr.h"
#include "ui/PanelHolder.h"

class Application;
class BWDialog;
class BWSpinner;
class Graphics;
class Theme;
class CustomDifficultyDialog : public PanelHolder {
public:
    static constexpr int32_t kDefaultRows = 14;
    static constexpr int32_t kDefaultColumns = 10;
    static constexpr int32_t kDefaultStartingRows = 7;
    static constexpr int32_t kDefaultSkulls = 0;
    static constexpr int32_t kDefaultDangerSteps = 10;

    explicit CustomDifficultyDialog(Application* app);
    ~CustomDifficultyDialog() override;

    int32_t getRows() const { return m_rows; }
    int32_t getColumns() const { return m_columns; }
    int32_t getStartingRows() const { return m_startingRows; }
    int32_t getSkulls() const { return m_skulls; }
    int32_t getDangerSteps() const { return m_dangerSteps; }

    BWDialog* getDialog() const { return m_dialog.get(); }
    BWSpinner* getRowsSpinner() const { return m_rowsSpinner; }
    BWSpinner* getColumnsSpinner() const { return m_columnsSpinner; }
    BWSpinner* getStartingRowsSpinner() const { return m_startingRowsSpinner; }

private:
    void build(Theme* theme, Graphics* graphics);

    RefPtr<BWDialog> m_dialog;
    int32_t m_rows = kDefaultRows;
    int32_t m_columns = kDefaultColumns;
    int32_t m_startingRows = kDefaultStartingRows;
    int32_t m_skulls = kDefaultSkulls;
    int32_t m_dangerSteps = kDefaultDangerSteps;
    // Held by the dialog's control list.
    BWSpinner* m_rowsSpinner = nullptr;
    BWSpinner* m_columnsSpinner = nullptr;
    BWSpinner* m_startingRowsSpinner = nullptr;
};
