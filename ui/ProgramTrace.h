#pragma once
// An optional timing trace for scripts and benchmarks: when the environment
// variable BLOOPLAND_TRACE_FD names an open file descriptor, the program
// writes one line per event to it, each stamped with CLOCK_REALTIME in
// nanoseconds: "NS enter ID" when a screen is entered, "NS present ID" once
// the first picture after that is shown, "NS frame" after every picture shown, "NS mode W
// H" once a video mode of W x H window pixels is set, "NS frames WAY" before
// the first "mode" and whenever a later video start changes how frames reach
// the window ("regions": changed boxes are copied; "whole offscreen": the
// library draws off-screen and only a whole swap shows; "whole framebuffer":
// the driver cannot copy a box and draws off-screen itself; in both, a frame
// draws only its boxes; "whole nocopy": the driver can neither copy a box nor
// draw off-screen, and every frame is drawn whole), "NS quit" when the main
// loop ends; the file panel, the preferences dialog and the menu's peeks add
// lines of their own ("chooser open", "prefs tab Sound", "peek done", ...).
// The main menu's switches say what they show after a click ("choice
// players 1", "choice mode 4", "choice difficulty 3"); a game says its number
// ("game N"), every release in play whether a shot left the cannon ("shot N",
// the game's Nth, or "no shot" while it reloads), "paused 4" and "resumed 4",
// and "high-score S" when it asks a name for the score S; a text box says
// "text typed" for each character it takes.
// Without the variable nothing is written.
//
// Scripts that click need to know where things are: "NS KIND X Y TITLE" says
// that the thing of that kind and title (a menu title, a menu item, a dialog
// or pause-menu button, a row of the file panel) has its centre at window
// pixel (X, Y), where a pointer placed by the script would hit it.
// "NS pointer X Y" says that the program has handled the pointer's move to
// window pixel (X, Y) and shown whatever the input before it asked to draw,
// so a script can take its picture.

#include "app/DrawHandler.h"
#include "app/UpdateHandler.h"
#include "core/RefPtr.h"
#include "core/String.h"

class BWButton;
class BWDialog;
class GameState;
class Graphics;

namespace ProgramTrace {

// Whether a trace descriptor is set (read once).
bool enabled();
// "NS event" or, with id >= 0, "NS event id".
void write(const char* event, int id = -1);
// "NS event id" about the picture being drawn, held until frameShown() so
// that a script reading the window on it finds that picture there. One line
// is held at a time; event must live as long as the program (a literal).
void writeWhenShown(const char* event, int id);
// A picture has reached the window: the held line, if any, then "NS frame".
void frameShown();
// "NS event x y", x and y in window pixels.
void writeAt(const char* event, int x, int y);
// "NS kind X Y title", for the logical point (logicalX, logicalY).
void writePlace(const char* kind, Graphics* graphics, float logicalX, float logicalY,
                const String& title);
// "NS button X Y text" for a button of a shown dialog, at its centre; a null
// dialog stands for a panel drawn at the logical origin.
void writeButton(Graphics* graphics, const BWDialog* dialog, const BWButton* button);
// The window pixel a pointer must be at to be over the logical point: the
// inverse of the application's conversion of pointer positions.
void windowPixel(Graphics* graphics, float logicalX, float logicalY, int& x, int& y);
// Tests only: writes to fd from now on; -1 writes nothing.
void setDescriptor(int fd);

} // namespace ProgramTrace

// Watches for a screen change once per pass: when a new screen is current
// and no switch is still loading, it writes that screen's "enter" line and
// puts a fresh marker on top for its "present" line. The entry adds it as
// an update handler while a trace is wanted.
class ScreenTraceWatcher : public UpdateHandler {
public:
    ~ScreenTraceWatcher() override;
    void update(Application* app, uint32_t milliseconds) override;
    // Takes the marker off the draw list.
    void stop(Application* app);

private:
    GameState* m_last = nullptr;
    RefPtr<DrawHandler> m_marker;
};
