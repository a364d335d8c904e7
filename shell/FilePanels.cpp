/*
 * Opens a file panel for one handler at a time and passes its outcome back. open stores the
 * handler, puts the overlay on the application's lists and starts a platform panel or the
 * in-window chooser. Both end in complete, which undoes those steps and then calls the handler. A
 * set m_handler is what marks a panel as open.
 */
#include "shell/FilePanels.h"

#include "app/Application.h"
#include "app/FileSelectHandler.h"
#include "core/Precondition.h"
#include "platform/Platform.h"
#include "shell/DialogOverlayHandler.h"
#include "shell/FileChooserPanel.h"
#include "ui/ProgramTrace.h"

FilePanels::FilePanels(Application& app, Platform& platform) : m_app(app), m_platform(platform) {}

// Defaulted here, where the types behind both RefPtr members are complete; the header only
// forward-declares them.
FilePanels::~FilePanels() = default;

void FilePanels::open(bool save, const String& message, const String& types,
                      FileSelectHandler* handler, const char* alreadyOpen) {
    bloopRequire(m_handler.isNull(), alreadyOpen);
    m_handler = handler;
    ProgramTrace::write("chooser open");
    m_overlay = RefPtr<DialogOverlayHandler>::adopt(new DialogOverlayHandler());
    m_app.addDrawHandler(m_overlay.get());
    m_app.addInputHandler(m_overlay.get());
    m_app.requestRedraw();
    if (!m_platform.hasFilePanels()) {
        // Our own chooser, in front of the overlay; it reports back through
        // the same completion as a platform's panel would.
        const RefPtr<FileChooserPanel> panel = RefPtr<FileChooserPanel>::adopt(
            new FileChooserPanel(&m_app, save ? FileChooser::kSave : FileChooser::kOpen, message,
                                 types, &FilePanels::complete, this));
        // show() puts the panel on the application's lists, whose references keep it alive once
        // this local one goes.
        panel->show();
        return;
    }
    if (save) {
        m_platform.saveFileDialog(message, types, &FilePanels::complete, this);
    } else {
        m_platform.openFileDialog(message, types, &FilePanels::complete, this);
    }
}

void FilePanels::complete(void* context, bool ok, const String& path) {
    FilePanels* const panels = static_cast<FilePanels*>(context);
    ProgramTrace::write(ok ? "chooser chosen" : "chooser cancelled");
    RefPtr<DialogOverlayHandler> overlay;
    // Swapped out first, so m_overlay is already empty while the lists let go; it is null here if
    // dropOverlay ran earlier.
    overlay.swap(panels->m_overlay);
    if (overlay) {
        panels->m_app.removeDrawHandler(overlay.get());
        panels->m_app.removeInputHandler(overlay.get());
    }
    // Cleared before the call, so the handler may open the next panel.
    RefPtr<FileSelectHandler> handler;
    handler.swap(panels->m_handler);
    if (handler) {
        if (ok) {
            handler->fileSelected(path);
        } else {
            handler->cancelled();
        }
    }
    panels->m_app.requestRedraw();
}

void FilePanels::dropOverlay() {
    m_overlay = nullptr;
}
