#include "core/FatalAlert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

namespace {

void printOnly(const String& title, const String& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

std::atomic<FatalAlertFunction> g_alertFunction{printOnly};

struct ExitSaver {
    std::mutex lock;
    std::function<void()> save;
    std::thread::id owner;
};

ExitSaver& exitSaver() {
    static ExitSaver* saver = new ExitSaver(); // never destroyed: exits run late
    return *saver;
}

std::atomic<bool> g_saverRan{false};

} // namespace

void setFatalExitSaver(std::function<void()> saver) {
    ExitSaver& slot = exitSaver();
    std::lock_guard<std::mutex> hold(slot.lock);
    slot.save = std::move(saver);
    slot.owner = std::this_thread::get_id();
}

void runFatalExitSaver() {
    std::function<void()> save;
    {
        ExitSaver& slot = exitSaver();
        std::lock_guard<std::mutex> hold(slot.lock);
        if (!slot.save || slot.owner != std::this_thread::get_id()) {
            return;
        }
        save = slot.save;
    }
    if (g_saverRan.exchange(true)) {
        return;
    }
    save();
}

void setFatalAlertFunction(FatalAlertFunction function) {
    g_alertFunction.store(function ? function : printOnly);
}

void showFatalAlert(const String& title, const String& text) {
    // The files first: the alert may wait a long time for its button, and the
    // player may end the process from outside meanwhile.
    runFatalExitSaver();
    g_alertFunction.load()(title, text);
    std::fflush(stdout);
    std::fflush(stderr);
    // The loader thread may still be running; static destructors must not race it.
    std::_Exit(1);
}

void showMissingDataFile() {
    showFatalAlert("Missing data file", "The application could not find a required file.\n"
                                        "Please re-install and try again.");
}

void showCorruptDataFile() {
    showFatalAlert("Corrupt data file", "One of the application's data files has become corrupt.\n"
                                        "Please re-install and try again.");
}
