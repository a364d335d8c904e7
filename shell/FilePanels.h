#pragma once

// The application's file panels: at most one open at a time, the platform's
// own when it has them, else the game's in-window chooser. While one is open
// a DialogOverlayHandler dims the picture and takes all input; the handler
// that asked hears the path chosen or the cancel once the panel is gone.
// One exists per application, owned by it; the application and the
// platform are back-references, not owned, reached only through their
// interfaces.

#include "core/RefPtr.h"
#include "core/String.h"

class Application;
class DialogOverlayHandler;
class FileSelectHandler;
class Platform;

class FilePanels {
public:
    FilePanels(Application& app, Platform& platform);
    ~FilePanels();

    FilePanels(const FilePanels&) = delete;
    FilePanels& operator=(const FilePanels&) = delete;

    // Opens a panel for handler; none may be open, else the program ends
    // with alreadyOpen.
    void open(bool save, const String& message, const String& types, FileSelectHandler* handler,
              const char* alreadyOpen);
    bool isOpen() const { return !m_handler.isNull(); }
    // The panel's completion; context is this.
    static void complete(void* context, bool ok, const String& path);
    // Lets the overlay go before the renderer it draws with.
    void dropOverlay();

private:
    Application& m_app;
    Platform& m_platform;
    RefPtr<FileSelectHandler> m_handler;
    RefPtr<DialogOverlayHandler> m_overlay;
};
