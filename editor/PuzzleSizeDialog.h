#pragma once
// The puzzle editor's modal "Puzzle Size" dialog: spinners for the rows (5 to
// 20) and columns (3 to 20) of a new board and the buttons "Ok" and "Cancel",
// which tell the handler and leave the dialog where it is (the handler hides
// it). Neither Return nor Escape presses a button. The spinners keep their
// values while the dialog lives, so the last choice of a visit is offered
// again. Showing it writes where its two buttons are to the program's trace
// ("button"), for scripts.
//
// A plain object owned by the editor screen for one visit; the dialog panel
// is on the application's lists only while shown.

#include <cstdint>

#include "core/RefPtr.h"
#include "ui/PanelHolder.h"

class Application;
class BWButton;
class BWDialog;
class BWSpinner;
class NewPuzzleHandler;

class PuzzleSizeDialog : public PanelHolder {
public:
    static constexpr int32_t kFirstRows = 10;
    static constexpr int32_t kFirstColumns = 7;

    explicit PuzzleSizeDialog(Application* app);
    ~PuzzleSizeDialog() override;

    // Held in place of the previous one; null clears it.
    void setHandler(NewPuzzleHandler* handler);
    NewPuzzleHandler* getHandler() const { return m_handler.get(); }

    int32_t getRows() const { return m_rows; }
    int32_t getColumns() const { return m_columns; }
    void setRows(int32_t rows) { m_rows = rows; }
    void setColumns(int32_t columns) { m_columns = columns; }

    BWDialog* getDialog() const { return m_dialog.get(); }
    BWSpinner* getRowSpinner() const { return m_rowSpinner.get(); }
    BWSpinner* getColumnSpinner() const { return m_columnSpinner.get(); }
    BWButton* getOkButton() const { return m_okButton.get(); }
    BWButton* getCancelButton() const { return m_cancelButton.get(); }

private:
    // Where its two buttons are.
    void traceShown() override;

    RefPtr<BWDialog> m_dialog;
    RefPtr<NewPuzzleHandler> m_handler;
    int32_t m_rows = kFirstRows;
    int32_t m_columns = kFirstColumns;
    RefPtr<BWSpinner> m_rowSpinner;
    RefPtr<BWSpinner> m_columnSpinner;
    RefPtr<BWButton> m_okButton;
    RefPtr<BWButton> m_cancelButton;
};
