// A small program over the real application and platform layer, for the
// display checks and for trying the window by hand: a "Window" menu with the
// four window sizes, a "Dialogs" menu with the open and save panels and the
// alert. It prints, flushed line by line, where each title and item of the
// bar shows ("menu CX CY Title", "item CX CY Title", centres in window
// pixels) and how each panel ended ("chosen PATH" or "cancelled").
//
//   platform-demo                 the window with its menus
//   platform-demo --position X Y  placed at X, Y first
//   platform-demo --capture       the mouse captured from the start
//   platform-demo --clipboard     prints the clipboard's text and ends
//   platform-demo --open          opens the open panel at once

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/AppMenuBar.h"
#include "app/AppMenuItem.h"
#include "app/AppSubMenu.h"
#include "app/FileSelectHandler.h"
#include "app/MenuHandler.h"
#include "app/WindowMenu.h"
#include "core/RefPtr.h"
#include "graphics/Graphics.h"
#include "platform/Platform.h"
#include "platform/X11Platform.h"
#include "shell/MenuBarOverlay.h"
#include "shell/SDLApplication.h"
#include "ui/ProgramTrace.h"

namespace {

class PrintingFileHandler : public FileSelectHandler {
public:
    void fileSelected(String path) override {
        std::printf("chosen %s\n", path.c_str());
        std::fflush(stdout);
    }
    void cancelled() override {
        std::printf("cancelled\n");
        std::fflush(stdout);
    }
};

class OpenHandler : public MenuHandler {
public:
    void selected(Application* app) override {
        app->showOpenDialog("Choose a file to open", "*",
                            RefPtr<FileSelectHandler>::adopt(new PrintingFileHandler()).get());
    }
};

class SaveHandler : public MenuHandler {
public:
    void selected(Application* app) override {
        app->showSaveDialog("Save the puzzle set as", "bpz",
                            RefPtr<FileSelectHandler>::adopt(new PrintingFileHandler()).get());
    }
};

class AlertHandler : public MenuHandler {
public:
    void selected(Application*) override {
        showMessageBox("Demo alert", "This is the game's alert box. It wraps a long text over "
                                     "several lines and waits for OK, Return or Escape.");
    }
};

void addItem(AppMenuBar* bar, AppSubMenu* menu, const char* title, MenuHandler* handler) {
    const RefPtr<AppMenuItem> item = RefPtr<AppMenuItem>::adopt(bar->createMenuItem());
    item->setTitle(title);
    item->setHandler(RefPtr<MenuHandler>::adopt(handler).get());
    menu->addItem(item.get());
}

void printCentre(SDLApplication* app, const char* kind, const MenuBarOverlay::Shown& shown) {
    int x = 0;
    int y = 0;
    ProgramTrace::windowPixel(app->getGraphics(),
                              static_cast<float>(shown.box.left + shown.box.right) / 2.0f,
                              static_cast<float>(shown.box.top + shown.box.bottom) / 2.0f, x, y);
    std::printf("%s %d %d %s\n", kind, x, y, shown.title.c_str());
}

} // namespace

int main(int argc, char** argv) {
    bool capture = false;
    bool openAtOnce = false;
    bool position = false;
    int x = 0;
    int y = 0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--clipboard") == 0) {
            platformPreInit();
            // The platform layer alone: no window is needed to read it.
            X11Platform platform;
            installPlatform(&platform);
            const String text = getClipboardText();
            installPlatform(nullptr);
            std::fwrite(text.c_str(), 1, text.length(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--capture") == 0) {
            capture = true;
        } else if (std::strcmp(argv[i], "--open") == 0) {
            openAtOnce = true;
        } else if (std::strcmp(argv[i], "--position") == 0 && i + 2 < argc) {
            position = true;
            x = std::atoi(argv[i + 1]);
            y = std::atoi(argv[i + 2]);
            i += 2;
        }
    }

    SDLApplication app(argc, argv, "Bloopland platform demo", 800, 600, false);
    const RefPtr<AppMenuBar> bar = RefPtr<AppMenuBar>::adopt(app.createMenuBar());
    bar->addSubMenu(makeWindowMenu(bar.get()).get());
    const RefPtr<AppSubMenu> dialogs = RefPtr<AppSubMenu>::adopt(bar->createSubMenu());
    dialogs->setTitle("Dialogs");
    addItem(bar.get(), dialogs.get(), "Open...", new OpenHandler());
    addItem(bar.get(), dialogs.get(), "Save...", new SaveHandler());
    dialogs->addSeparator();
    addItem(bar.get(), dialogs.get(), "Alert...", new AlertHandler());
    bar->addSubMenu(dialogs.get());
    app.setMenuBar(bar.get());

    SDLApplication* const demo = &app;
    MenuBarOverlay* const overlay = app.getMenuOverlay();
    overlay->setShowListener([demo, overlay]() {
        for (const MenuBarOverlay::Shown& title : overlay->getTitles()) {
            printCentre(demo, "menu", title);
        }
        for (const MenuBarOverlay::Shown& item : overlay->getOpenItems()) {
            if (!item.separator) {
                printCentre(demo, "item", item);
            }
        }
        std::fflush(stdout);
    });

    if (position) {
        app.setWindowPosition(Vector3(static_cast<float>(x), static_cast<float>(y), 0.0f));
    }
    if (capture) {
        app.captureMouse(true);
    }
    if (openAtOnce) {
        OpenHandler().selected(&app);
    }
    app.run();
    return 0;
}
