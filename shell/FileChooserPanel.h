#pragma once

// The game's own open and save panel, drawn inside the window with filled
// rectangles and text only (so it works over any screen, themed or not). It
// stands in front of the dimming overlay and takes every input while open:
// a path field, the folder's entries, "Up", "Open" (or "Save") and "Cancel",
// double-click, the arrows, Return, Escape and Backspace (Return and Escape
// act on their release, which the panel keeps for itself). A save panel asks
// before it replaces a file. It does not block: the outcome is reported
// through the completion, once, after which the panel takes itself off the
// application's lists. Logical coordinates.

#include <cstdint>

#include "app/DrawHandler.h"
#include "app/InputHandler.h"
#include "core/RefPtr.h"
#include "platform/Platform.h"
#include "shell/FileChooser.h"

class Font;

class FileChooserPanel : public DrawHandler, public InputHandler {
public:
    FileChooserPanel(Application* app, FileChooser::Mode mode, const String& message,
                     const String& types, FileDialogCompletion completion, void* context);
    ~FileChooserPanel() override;

    // Adds the panel to the application's lists.
    void show();

    bool draw(Application* app, Graphics* graphics) override;
    bool keyDown(Application* app, int key, char unicode, int modifiers) override;
    bool keyUp(Application* app, int key, char unicode, int modifiers) override;
    bool mouseDown(Application* app, int buttonMask, int modifiers) override;
    bool mouseUp(Application* app, int buttonMask, int modifiers) override;
    bool mouseMove(Application* app, int x, int y, int dx, int dy) override;

    // Opens the selected entry (a folder is entered), or takes the field.
    void confirm();
    void cancel();

private:
    enum Button { kNone, kUp, kOk, kCancel, kReplace, kKeep };

    void enterFolder(const String& folder);
    void choose(const String& path);
    void finish(bool ok, const String& path);
    Button buttonAt(int x, int y) const;
    int rowAt(int x, int y) const;
    void select(int index);
    // The trace's "row" line for each entry in view and "button" line for
    // each button, once the panel shows or enters a folder.
    void tracePlaces() const;

    Application* m_app;
    FileChooser m_chooser;
    String m_message;
    FileDialogCompletion m_completion;
    void* m_context;
    RefPtr<Font> m_font;
    bool m_fontTried = false;
    String m_field;
    int m_selection = -1;
    int m_scroll = 0;
    int m_x = 0;
    int m_y = 0;
    uint32_t m_lastClickTicks = 0;
    int m_lastClickRow = -1;
    bool m_askReplace = false;
    String m_replacePath;
    bool m_done = false;
    // Return, Enter or Escape, pressed while the panel was open.
    int m_pressedKey = 0;
};
