#pragma once
// The small modal dialog that asks a player whose score made the list for a
// name: "You got a high score!", "Enter your name:", a text box, "Ok" (the
// button Return presses) and "Cancel" (the one Escape presses), titled "High
// Score". Whoever shows it gets the outcome through a HighScoreEntryHandler:
// ok with the name typed, or cancel (Cancel, Escape, or Ok with an empty box).
//
// While shown the dialog takes all input, the text box has the focus and the
// mouse is free; hiding captures it again and ends the box's focus. Showing
// a shown dialog or hiding a hidden one changes nothing. Counted; the
// application and the theme are not owned. Main thread only.

#include "core/RefCounter.h"
#include "core/RefPtr.h"
#include "core/String.h"
#include "ui/PanelHolder.h"

#include <cstdint>

class Application;
class BWButton;
class BWDialog;
class BWTextBox;
class PlayCommands;
class HighScoreEntryDialog;
class HighScoreList;
class HighScoreTable;

// The texts an online score service would show beside the entry; the program
// posts no score, so nothing shows them.
namespace OnlineScoreTexts {
constexpr const char* kSubmitTitle = "Submit score online?";
constexpr const char* kSubmitQuestion = "Would you like to post your high score online?";
constexpr const char* kErrorTitle = "Error posting score";
constexpr const char* kErrorText = "We couldn't post your score online. Try again later.";
} // namespace OnlineScoreTexts

class HighScoreEntryHandler : public RefCounter {
public:
    ~HighScoreEntryHandler() override = default;
    virtual void ok(HighScoreEntryDialog* dialog, const String& name) = 0;
    virtual void cancel(HighScoreEntryDialog* dialog) = 0;
    // The program quits with the dialog up: the entry is stored under name
    // as ok stores it, but nothing is hidden and nothing follows; the quit
    // saves and leaves by itself.
    virtual void enterAtQuit(HighScoreEntryDialog* dialog, const String& name) {
        (void)dialog;
        (void)name;
    }
};

class HighScoreEntryDialog : public RefCounter, public PanelHolder {
public:
    explicit HighScoreEntryDialog(Application* app);
    ~HighScoreEntryDialog() override;
    HighScoreEntryDialog(const HighScoreEntryDialog&) = delete;
    HighScoreEntryDialog& operator=(const HighScoreEntryDialog&) = delete;

    void setEntryHandler(HighScoreEntryHandler* handler) { m_entryHandler = handler; }
    HighScoreEntryHandler* getEntryHandler() const { return m_entryHandler.get(); }

    BWTextBox* getTextBox() const { return m_textBox.get(); }
    // The name the box starts with (the last one entered), as much of it as
    // the box takes.
    void offer(const String& name);
    // The program quits while the dialog shows: the score was told to be the
    // player's, so the name in the box goes to the handler's enterAtQuit,
    // once; when the box was emptied, the name it was offered, else the
    // list's default name. The dialog answers nothing after. It stays on its
    // lists: the quit takes the screen down, and with the display lost
    // nothing may reach the window any more.
    void enterAtQuit();
    BWDialog* getDialog() const { return m_dialog.get(); }
    BWButton* getOkButton() const { return m_okButton.get(); }
    BWButton* getCancelButton() const { return m_cancelButton.get(); }

private:
    // The mouse is free and the text box has the focus while shown.
    void afterJoin() override;
    void afterLeave() override;
    // Where its buttons are.
    void traceShown() override;

    RefPtr<BWTextBox> m_textBox;
    RefPtr<BWDialog> m_dialog;
    RefPtr<HighScoreEntryHandler> m_entryHandler;
    RefPtr<BWButton> m_okButton;
    RefPtr<BWButton> m_cancelButton;
    String m_offered;
};

// The game screen's receiver: stores the entry, remembers the name for the
// next dialog and for the settings, and lets the screen go on.
class HighScoreHandler : public HighScoreEntryHandler {
public:
    HighScoreHandler(Application* app, PlayCommands* state, HighScoreTable* table,
                     HighScoreList* list, int32_t score, bool cheesy, bool won)
        : m_app(app), m_state(state), m_table(table), m_list(list), m_score(score),
          m_cheesy(cheesy ? 1 : 0), m_won(won ? 1 : 0) {}
    void ok(HighScoreEntryDialog* dialog, const String& name) override;
    void cancel(HighScoreEntryDialog* dialog) override;
    void enterAtQuit(HighScoreEntryDialog* dialog, const String& name) override;

private:
    // The entry in the list, and the name kept for the next dialog and the settings.
    void store(const String& name);

    Application* m_app;
    PlayCommands* m_state;
    HighScoreTable* m_table;
    HighScoreList* m_list;
    int32_t m_score;
    uint8_t m_cheesy;
    uint8_t m_won;
};
