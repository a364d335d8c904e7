#include "core/FatalAlert.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

void printOnly(const String& title, const String& text) {
    std::fprintf(stderr, "%s: %s\n", title.c_str(), text.c_str());
}

std::atomic<FatalAlertFunction> g_alertFunction{printOnly};

} // namespace

void setFatalAlertFunction(FatalAlertFunction function) {
    g_alertFunction.store(function ? function : printOnly);
}

void showFatalAlert(const String& title, const String& text) {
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
