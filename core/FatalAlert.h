#pragma once

#include "core/String.h"

#include <functional>

// The last word of the asset code: a missing or damaged package and an asset that cannot be
// loaded end the program with an alert box and exit status 1. The box itself belongs to the
// platform layer, which the application installs here at start-up; tools and tests install a
// function of their own or keep the default, which writes "title: text" to standard error.
// Whatever is installed, the process then exits with status 1 when the function returns.
using FatalAlertFunction = void (*)(const String& title, const String& text);

// Replaces the function that shows fatal alerts; null restores the default.
void setFatalAlertFunction(FatalAlertFunction function);

// What must happen before the process ends on a fatal error once the program
// runs: the program writes the player's files there, as a normal quit does,
// so that a lost window or a damaged asset does not lose the session. Set by
// the thread that owns those files once they are read; an empty function
// takes it away again. It must not need the window, the display or GL.
void setFatalExitSaver(std::function<void()> saver);

// Runs the saver, at most once per process, and only on the thread that set
// it (another thread cannot touch the files safely; its exit saves nothing).
// A fatal error inside the saver itself ends the process without a second
// try. For the exits that do not go through showFatalAlert.
void runFatalExitSaver();

// Runs the saver, shows the alert and ends the process with exit status 1.
// Any thread.
[[noreturn]] void showFatalAlert(const String& title, const String& text);

// The two alerts of the program's own data files: one it cannot find, and
// one that fails its checks. Both end the process as showFatalAlert does.
[[noreturn]] void showMissingDataFile();
[[noreturn]] void showCorruptDataFile();
