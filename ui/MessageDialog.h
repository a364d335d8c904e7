#pragma once

// The game's one generic message box: a dialog with a title, a text and one
// or two buttons ("Ok"/"Cancel", or "Yes"/"No"). showMessage builds one,
// shows it and forgets it; the box hides itself when a button is pressed,
// runs the caller's handler and then deletes itself. Such a box that no
// button has closed yet goes with closeOpenBoxes, which the program calls
// before its screens and the application go. A caller may also keep a
// MessageDialog as an ordinary object and show and hide it itself.
//
// flags: 1 first button (Return), 2 second button (Escape), 4 "Yes"/"No"
// wording. A box without either button could never be closed, so flags
// without bit 0 or 1 make the first button.

#include "core/RefPtr.h"
#include "core/String.h"
#include "ui/BWButton.h"
#include "ui/BWDialog.h"
#include "ui/PanelHolder.h"

class Application;
class BWEventHandler;

class MessageDialog : public PanelHolder {
public:
    static constexpr int kFirstButton = 1;
    static constexpr int kSecondButton = 2;
    static constexpr int kYesNo = 4;

    // owner, when given, names who the box speaks for, so that closeBoxesOf can take it down
    // with its owner; it is never used as a pointer.
    static void showMessage(Application* app, const String& title, const String& text, int flags,
                            BWEventHandler* firstHandler, BWEventHandler* secondHandler,
                            const void* owner = nullptr);
    // Closes, as its button would but without running its handlers, every box showMessage made
    // for owner that is still open: the screen it spoke for is going, and the next must not
    // find it on top.
    static void closeBoxesOf(const void* owner);
    // Deletes every box showMessage made for app that is still open, without running its
    // handlers or giving the pointer capture back: what lay behind it is going too.
    static void closeOpenBoxes(Application* app);

    MessageDialog(Application* app, const String& title, const String& text, int flags);
    ~MessageDialog() override;

    // Show and hide ask for a redraw, so a box shown from a callback is seen
    // at once.
    BWDialog* getDialog() const { return m_dialog.get(); }
    BWButton* getFirstButton() const { return m_firstButton.get(); }
    BWButton* getSecondButton() const { return m_secondButton.get(); }

private:
    // The pointer the screen may hold is free while the box shows.
    void afterJoin() override;
    void afterLeave() override;

    RefPtr<BWDialog> m_dialog;
    RefPtr<BWButton> m_firstButton;
    RefPtr<BWButton> m_secondButton;
};
